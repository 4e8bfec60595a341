#!/usr/bin/env bash
# Builds the game and starts it. Extra arguments go to the game (see `gearfall --help`).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
cmake -S "$root" -B "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DGEARFALL_TESTS=OFF -DGEARFALL_BENCH=OFF >/dev/null
cmake --build "$root/build/release" --target gearfall -j"$(nproc)"
cd "$root"
exec "$root/build/release/host/desktop/gearfall" "$@"
