#!/usr/bin/env bash
# The game as a person plays it, in a real window on a virtual X display (Xvfb): a click on New
# game (a returning player's, so the waves come without the tutorial), the mouse held in the sky
# to fire, Escape, then the window's close button. The log
# (--verbose) must show the battle built and the pause window opened; pictures of the window
# (ImageMagick's import) must show stars in the sky while the mouse is held and the pause window's
# parchment after Escape; the program must end with status 0 and its profile on disk.
# Usage: play_in_window_test.sh PROGRAM CLOSE_X_WINDOW OUT
# Exit status 77 (skipped) without Xvfb, xdotool or import.
set -euo pipefail
program=$1 close_window=$2 out=$3
for tool in Xvfb xdotool import convert; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed: skipped"; exit 77; }
done
rm -rf "$out"
mkdir -p "$out"

# shellcheck source=SCRIPTDIR/../tools/xvfb_common.sh
source "$(dirname "${BASH_SOURCE[0]}")/../tools/xvfb_common.sh"
fail() {
  echo "$*" >&2
  echo "--- game log" >&2
  cat "$out/game.log" >&2
  exit 1
}
# Waits up to $2 seconds for the game's log to hold a line matching $1.
await_log() {
  for _ in $(seq $(($2 * 10))); do
    grep -q -- "$1" "$out/game.log" && return 0
    kill -0 "$game" 2>/dev/null || fail "the game ended early, waiting for '$1'"
    sleep 0.1
  done
  fail "no '$1' in the log after $2 s"
}

start_xvfb "$out"
export DISPLAY=$xvfb_display
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11
# No session bus: SDL would reach for D-Bus, whose allocations LeakSanitizer reports (see
# record_in_xvfb.sh); the window's GL driver, unloaded before exit, does the same.
export DBUS_SESSION_BUS_ADDRESS=disabled:
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0

"$program" --window 800x480 --verbose --mute --seed 5 --skip-tutorial --profile-dir "$out/profile" >"$out/game.log" 2>&1 &
game=$!
pids+=($game)
window=$(timeout 30 xdotool search --sync --onlyvisible --name "Gearfall Siege" | head -n1) ||
  fail "no program window appeared"

# Window pixels from its top left, as in record_in_xvfb.sh: New game on the main menu.
sleep 1
xdotool mousemove --window "$window" 572 240 sleep 0.3 click 1
await_log "ZNLevel: the battle is built" 60
# The intro words are gone 6.1 s after the build.
sleep 7

# How many pixels of the window's picture $1 pass the ImageMagick condition $2 within the
# rectangle $3 (WxH+X+Y).
count() { convert "$1" -crop "$3" +repage -fx "$2" -format "%[fx:round(mean*w*h)]" info:; }
# The stars' pale yellow: few such pixels in the sky before firing (about 50 of its 264,000, with
# the first wave's walkers coming in), some 300 with a fan of stars in flight.
star_yellow='r>0.7 && g>0.6 && r-b>0.15 && r-g<0.2'
sky=800x330+240+0
import -window "$window" "$out/before-firing.png"
yellow_before=$(count "$out/before-firing.png" "$star_yellow" $sky)

xdotool mousemove --window "$window" 640 120 mousedown 1
yellow_firing=0
for shot in 1 2 3 4; do
  sleep 0.5
  import -window "$window" "$out/firing-$shot.png"
  yellow=$(count "$out/firing-$shot.png" "$star_yellow" $sky)
  if ((yellow > yellow_firing)); then yellow_firing=$yellow; fi
done
xdotool mouseup 1
((yellow_firing >= yellow_before + 100)) ||
  fail "no stars in the sky while the mouse was held: $yellow_firing star-yellow pixels, $yellow_before before"

xdotool key --window "$window" Escape
await_log "ZNWindowManager: a window of kind 4 opened" 20
# The window slides in for 0.25 s.
sleep 1
import -window "$window" "$out/paused.png"
parchment='r>0.55 && g>0.48 && b>0.35 && r-b>0.1 && r-g<0.16'
centre=270x130+265+175
parchment_paused=$(count "$out/paused.png" "$parchment" $centre)
parchment_before=$(count "$out/before-firing.png" "$parchment" $centre)
((parchment_paused > 270 * 130 / 4 && parchment_before < 270 * 130 / 20)) ||
  fail "no pause window in the middle of the window: $parchment_paused parchment pixels there, $parchment_before before"

"$close_window" "$window" || fail "the window could not be asked to close"
for _ in $(seq 300); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$game" 2>/dev/null; then fail "the game did not end within 30 s of the close request"; fi
status=0
wait "$game" || status=$?
((status == 0)) || fail "the game ended with status $status"
store=$out/profile/UserDefault.txt
[[ -s $store ]] || fail "no profile on disk"
if compgen -G "$out/profile/*.tmp" >/dev/null; then fail "a save was left half written: $(ls "$out/profile")"; fi
echo "the battle ran, $yellow_firing star-yellow pixels while firing ($yellow_before before), the pause window opened" \
     "($parchment_paused parchment pixels), the window closed with status 0 and the profile on disk"
