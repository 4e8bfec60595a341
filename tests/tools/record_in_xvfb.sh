#!/usr/bin/env bash
# Records a run of the program in a real window on an Xvfb X server, driven by xdotool (a press on
# the window, a drag, the release, the keys 1 to 3 pressed and 4 held), then plays the recording
# headless twice.
# The recording must hold that input, and both plays must end on the same picture. With
# --input-matters, a headless run of the same frames without input must end on another picture.
# Usage: record_in_xvfb.sh [--input-matters] PROGRAM OUT [program flags...]
# Exit status 77 (skipped) without Xvfb or xdotool.
set -euo pipefail
input_matters=0
if [[ ${1:-} == --input-matters ]]; then input_matters=1; shift; fi
program=$1 out=$2
shift 2
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed: skipped"; exit 77; }
done
rm -rf "$out"
mkdir -p "$out"

# shellcheck source=SCRIPTDIR/xvfb_common.sh
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_common.sh"
fail() {
  echo "$*" >&2
  for log in "$out"/*.log; do echo "--- $log" >&2; cat "$log" >&2; done
  exit 1
}

start_xvfb "$out"
export SDL_AUDIODRIVER=dummy
# No session bus: SDL's video would otherwise reach for D-Bus (through the X display, too), which
# keeps allocations to the end that LeakSanitizer reports in a sanitizer build.
export DBUS_SESSION_BUS_ADDRESS=disabled:

# The GL driver of the X window is unloaded before exit, and LeakSanitizer then reports what it
# keeps for the process's life as leaks of an unknown module; leaks are checked in the headless
# plays, which run the same game.
window_asan=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
frames=480
DISPLAY=$xvfb_display SDL_VIDEODRIVER=x11 ASAN_OPTIONS=$window_asan "$program" "$@" --window 800x480 --frames $frames --seed 11 --mute --record "$out/window.replay" \
  --profile-dir "$out/window-profile" >"$out/window.log" 2>&1 &
program_pid=$!
pids+=($program_pid)
export DISPLAY=$xvfb_display  # for xdotool
window=$(timeout 30 xdotool search --sync --onlyvisible --name "Gearfall Siege" | head -n1) ||
  fail "no program window appeared"

# Positions are the window's own pixels, from its top left, as the replay writes them.
# The game opens on its main menu: New game first, so the rest is played in a level.
if [[ " $* " != *" --test-scene "* ]]; then
  timeout 30 xdotool mousemove --window "$window" 572 240 sleep 0.3 click 1 sleep 1.5 ||
    fail "xdotool could not press New game"
fi
timeout 30 xdotool mousemove --window "$window" 90 430 sleep 0.3 mousedown 1 sleep 0.2 \
  mousemove --window "$window" 96 434 sleep 0.2 mousemove --window "$window" 104 436 sleep 0.2 mouseup 1 ||
  fail "xdotool could not drive the mouse"
timeout 10 xdotool windowfocus --sync "$window" || true
# The key 4 stays down to the end, so the test scene's last key light is on in the plays' pictures.
timeout 30 xdotool key --delay 150 1 2 3 sleep 0.15 keydown 4 || fail "xdotool could not press keys"
wait "$program_pid" || fail "the recorded run failed"
unset DISPLAY  # the plays are headless, as the rest of the suite

recording=$out/window.replay
for line in 'touch-began 0 90 430' 'touch-moved 0 104 436' 'touch-ended 0 104 436' \
            'key-down 0' 'key-up 0' 'key-down 1' 'key-up 1' 'key-down 2' 'key-up 2' 'key-down 3'; do
  grep -Eq "^[0-9]+ $line\$" "$recording" || fail "the recording lacks '$line':$(echo; cat "$recording")"
done
grep -qx "end $frames" "$recording" || fail "the recording does not end at frame $frames"

for run in first second; do
  "$program" "$@" --headless --replay "$recording" --profile-dir "$out/$run-profile" \
    --screenshot "$out/$run.png" --print-state >"$out/$run.log" 2>"$out/$run.err" ||
    fail "the $run headless play failed:$(echo; cat "$out/$run.err")"
  tail -n 1 "$out/$run.log" >"$out/$run.state"
  grep -q '^state frame=' "$out/$run.state" || fail "the $run headless play printed no end-of-run line"
done
cmp -s "$out/first.png" "$out/second.png" || fail "the two headless plays end on different pictures"
cmp -s "$out/first.state" "$out/second.state" ||
  fail "the two headless plays end in different states: $(cat "$out/first.state") / $(cat "$out/second.state")"

if [[ $input_matters == 1 ]]; then
  grep -E '^(gearfall-replay|seed|window|end) ' "$recording" >"$out/no-input.replay"
  "$program" "$@" --headless --replay "$out/no-input.replay" --profile-dir "$out/no-input-profile" \
    --screenshot "$out/no-input.png" >"$out/no-input.log" 2>&1 || fail "the run without input failed"
  cmp -s "$out/first.png" "$out/no-input.png" && fail "the recorded input made no difference to the picture"
fi
echo "recorded $(grep -c '^[0-9]' "$recording") events in the window; both headless plays end on the same picture and state: $(cat "$out/first.state")"
