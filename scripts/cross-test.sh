#!/usr/bin/env bash
# Cross-builds the engine, the game and the tests for ARM and runs the tests under qemu-user.
# Usage: scripts/cross-test.sh [arm64|armhf|all]   (default: all)
# As root it installs the cross compilers, qemu and the multiarch libraries it needs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
which=${1:-all}

declare -A triplet=([arm64]=aarch64-linux-gnu [armhf]=arm-linux-gnueabihf)
case "$which" in
  arm64|armhf) arches=("$which") ;;
  all) arches=(arm64 armhf) ;;
  *) echo "usage: $0 [arm64|armhf|all]" >&2; exit 2 ;;
esac

libs=(libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libjack-jackd2-dev libbox2d-dev
      libpugixml-dev libgtest-dev libgmock-dev libbenchmark-dev
      libgl1-mesa-dri libegl-mesa0 libegl1)

install_for() {
  local arch=$1 t=${triplet[$1]}
  local wanted=(qemu-user "g++-$t")
  for l in "${libs[@]}"; do wanted+=("$l:$arch"); done
  local missing=()
  for p in "${wanted[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$p")
  done
  [[ ${#missing[@]} -eq 0 ]] && return 0
  if [[ $(id -u) -ne 0 ]]; then
    echo "Missing packages for $arch: ${missing[*]}" >&2
    echo "Install them with:" >&2
    echo "  sudo dpkg --add-architecture $arch && sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  dpkg --print-foreign-architectures | grep -qx "$arch" || dpkg --add-architecture "$arch"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

"$root/scripts/deps.sh"
for arch in "${arches[@]}"; do
  install_for "$arch"
  build=$root/build/cross-$arch
  cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-${triplet[$arch]}.cmake" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGEARFALL_ASSERTS=ON -DGEARFALL_WERROR="${GEARFALL_WERROR:-OFF}" -DGEARFALL_BENCH=OFF >/dev/null
  cmake --build "$build" -j"$(nproc)"
  echo "== $arch tests under qemu =="
  # Under qemu-arm, Mesa's GL rasterisers fail the 32-bit run: llvmpipe samples textures wrongly
  # (alpha comes out opaque or empty) and softpipe takes about a second a frame. There the headless
  # backend draws with SDL's software renderer, which it falls back to anyway when no GPU renderer
  # can be made; the 64-bit run keeps llvmpipe, as on the native machine.
  test_env=(SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}")
  [[ $arch == armhf ]] && test_env+=(SDL_RENDER_DRIVER=software)
  # The whole-wave battle scenarios draw thousands of frames each and take over a quarter of an hour
  # apiece under emulation; they run in the native suite (with the sanitizers), not here. So does
  # the tutorial's first game: twenty thousand frames of play from a replay recorded natively.
  env "${test_env[@]}" ctest --test-dir "$build" --output-on-failure -j"$(nproc)" --timeout 1800 \
    -E 'FlyersAndBossesScenarioTest|ReturningPlayerBattleScenarioTest|TutorialFirstGameScenarioTest'
done
