#!/usr/bin/env bash
# Builds the game and starts it. Extra arguments go to the game (see `gearfall --help`).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

# Without a display SDL would fall back to its offscreen driver and run an invisible game forever.
needs_display=1
for arg in "$@"; do
  case $arg in --headless | --help | --version) needs_display=0 ;; esac
done
if [[ $needs_display == 1 && -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
  echo "no display; use --headless" >&2
  exit 1
fi

"$root/scripts/deps.sh"
cmake -S "$root" -B "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DGEARFALL_TESTS=OFF -DGEARFALL_BENCH=OFF >/dev/null
cmake --build "$root/build/release" --target gearfall -j"$(nproc)"
exec "$root/build/release/host/desktop/gearfall" "$@"
