#!/usr/bin/env bash
# Long headless runs of the game, measured in one go (run from anywhere, after a build):
#   - peak memory after 600 and after 6,000 drawn frames of a level: must stay flat (within 10 %);
#   - wall time of 6,000 simulation-only frames (--draw-every 6000: the first and the last frame
#     are drawn) against 600 drawn frames, both from the same fresh start.
# Usage: bench/headless_runs.sh [BUILD_DIR]   (default build/dev)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/dev}
program=$build/host/desktop/gearfall
[[ -x $program ]] || { echo "no program at $program; build first" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$root"

# Prints "<seconds> <peak KB>" of one run from an empty profile.
run() {
  local frames=$1 every=$2
  rm -rf "$work/profile"
  /usr/bin/time -f "%e %M" -o "$work/time" "$program" --headless --mute --seed 7 --window 1024x600 \
    --profile-dir "$work/profile" --frames "$frames" --draw-every "$every" >/dev/null 2>&1
  cat "$work/time"
}

read -r drawn600_s drawn600_kb < <(run 600 1)
read -r drawn6000_s drawn6000_kb < <(run 6000 1)
read -r sim6000_s sim6000_kb < <(run 6000 6000)

echo "peak memory, drawn frames:  600: $((drawn600_kb / 1024)) MB   6,000: $((drawn6000_kb / 1024)) MB"
awk -v a="$drawn600_kb" -v b="$drawn6000_kb" 'BEGIN {
  growth = (b - a) / a * 100; printf "  growth from 600 to 6,000 frames: %+.1f %% (%s)\n", growth,
  (growth <= 10 && growth >= -10) ? "flat" : "NOT FLAT" }'
echo "wall time: 600 drawn frames $drawn600_s s, 6,000 drawn frames $drawn6000_s s," \
     "6,000 simulation-only frames $sim6000_s s (peak $((sim6000_kb / 1024)) MB)"
awk -v d="$drawn600_s" -v s="$sim6000_s" 'BEGIN {
  printf "  6,000 simulation-only frames take %.2f x the time of 600 drawn ones\n", s / d }'
