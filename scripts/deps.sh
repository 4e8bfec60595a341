#!/usr/bin/env bash
# Makes sure the Debian packages that building and running the game need are installed; callers
# name their own extras (scripts/test.sh adds the asset generator's and the release checks').
# As root it installs what is missing; otherwise it prints the apt-get line and fails.
# Usage: scripts/deps.sh [--bench] [extra-package ...]
#   --bench  also what only the benchmarks use: SFML, the drawing benchmark's peer (never linked
#            into the game; without it that benchmark is built without the peer)
set -euo pipefail

bench=()
if [[ ${1:-} == --bench ]]; then
  bench=(libsfml-dev)
  shift
fi

packages=(
  build-essential cmake pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev
  libbox2d-dev libpugixml-dev
  libgl1-mesa-dri libegl-mesa0 libegl1
  "${bench[@]}"
  "$@"
)

# Foreign-architecture copies (from the cross builds) are listed too; the native one is what counts.
native=$(dpkg --print-architecture)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Architecture} ${Status}\n' "$p" 2>/dev/null |
    grep -Eqx "($native|all) install ok installed" || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

if [[ $(id -u) -ne 0 ]]; then
  echo "Missing packages: ${missing[*]}" >&2
  echo "Install them with:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
