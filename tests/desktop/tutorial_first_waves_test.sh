#!/usr/bin/env bash
# A new player's first game in a real window on an Xvfb X server, played with xdotool as a person
# would: New game in the main menu, then the mouse held down and swept over the ground the robots
# walk on, as the tutorial's first screens ask. The screens 0.1, 0.2, 2 and 3 must come in that
# order, and the second wave must start.
# Usage: tutorial_first_waves_test.sh PROGRAM OUT
# Exit status 77 (skipped) without Xvfb or xdotool.
set -euo pipefail
program=$1 out=$2
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed: skipped"; exit 77; }
done
rm -rf "$out"
mkdir -p "$out"

# shellcheck source=SCRIPTDIR/../tools/xvfb_common.sh
source "$(dirname "${BASH_SOURCE[0]}")/../tools/xvfb_common.sh"
fail() {
  echo "$*" >&2
  echo "--- the program's log" >&2
  grep -E 'ZNTutorialManager|nexWave|ZNLevel' "$out/window.log" >&2 || true
  exit 1
}

start_xvfb "$out"
export DISPLAY=$xvfb_display
export SDL_AUDIODRIVER=dummy
# No session bus (see record_in_xvfb.sh), and no leak report for the X window's GL driver.
export DBUS_SESSION_BUS_ADDRESS=disabled:
SDL_VIDEODRIVER=x11 ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 \
  "$program" --window 800x480 --seed 11 --mute --verbose --profile-dir "$out/profile" >"$out/window.log" 2>&1 &
program_pid=$!
pids+=($program_pid)
window=$(timeout 30 xdotool search --sync --onlyvisible --name "Gearfall Siege" | head -n1) ||
  fail "no program window appeared"

# Positions are the window's own pixels from its top left. The ground's top lies at about y 408.
timeout 30 xdotool mousemove --window "$window" 572 240 sleep 0.3 click 1 sleep 1.5 ||
  fail "xdotool could not press New game"
timeout 10 xdotool mousemove --window "$window" 560 370 sleep 0.2 mousedown 1 || fail "xdotool could not press"
deadline=$((SECONDS + 180))
until grep -q 'nexWave=1$' "$out/window.log"; do
  ((SECONDS < deadline)) || fail "the second wave did not start within three minutes"
  kill -0 "$program_pid" 2>/dev/null || fail "the program ended early"
  for x in 480 560 640 720 640 560; do
    timeout 10 xdotool mousemove --window "$window" "$x" 370 sleep 0.25 || fail "xdotool could not move the mouse"
  done
done
timeout 10 xdotool mouseup 1 || true
kill -TERM "$program_pid"
wait "$program_pid" || fail "the program did not end cleanly"

screens=$(grep -o 'ZNTutorialManager: screen [0-9.]*' "$out/window.log" | awk '{print $3}' | paste -sd' ')
[[ $screens == "0.1 0.2 2 3" ]] || fail "the tutorial showed the screens '$screens', not '0.1 0.2 2 3'"
echo "the first game reached wave 2 in the window through the tutorial screens $screens"
