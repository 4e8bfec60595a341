#!/usr/bin/env bash
# A real window on a virtual X display (Xvfb): F11 and Alt+Enter switch fullscreen, and the
# window's size and fullscreen state reach the next run through window.txt.
# Usage: window_keys_test.sh GEARFALL_PROGRAM WORK_DIR
set -euo pipefail
program=$1
work=$2
rm -rf "$work"
mkdir -p "$work"

# shellcheck source=SCRIPTDIR/../tools/xvfb_common.sh
source "$(dirname "${BASH_SOURCE[0]}")/../tools/xvfb_common.sh"
start_xvfb "$work" 1280x800x24
export DISPLAY=$xvfb_display
export SDL_AUDIODRIVER=dummy
# In the sanitizer build: what D-Bus keeps for the process's lifetime is not the program's leak.
export LSAN_OPTIONS="suppressions=$(cd "$(dirname "$0")" && pwd)/lsan-system-libraries.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

# Opens 640x360 windowed, takes the keys, ends by itself after 300 frames (five seconds).
run() {
  "$program" --profile-dir "$work/profile" --frames 300 --mute "$@" >"$work/out.txt" 2>&1 &
  game=$!
  window=$(timeout 20 xdotool search --sync --name "Gearfall Siege" | head -1)
}
expect_state() {
  wait "$game"
  local kept
  kept=$(tr '\n' ' ' <"$work/profile/window.txt")
  if [[ $kept != "$1" ]]; then
    echo "window.txt holds '$kept', expected '$1'" >&2
    cat "$work/out.txt" >&2
    exit 1
  fi
}

run --window 640x360
xdotool key --window "$window" F11
expect_state "width 640 height 360 fullscreen 1 "

# The next run opens fullscreen as the last one ended; Alt+Enter leaves fullscreen at the old size.
run
xdotool key --window "$window" alt+Return
expect_state "width 640 height 360 fullscreen 0 "
