#!/usr/bin/env bash
# Builds everything (engine, game, program, tests, benchmarks) and runs the whole test suite headless.
# Arguments go to ctest, e.g. `scripts/test.sh -R install` or `scripts/test.sh -E assetgen`.
# Environment: GEARFALL_SANITIZE=ON adds AddressSanitizer and UndefinedBehaviorSanitizer,
#              GEARFALL_WERROR=ON turns warnings into errors, BUILD_DIR picks the build folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# Beyond what the game needs: the benchmarks' SFML peer, the asset generator's checks (Pillow,
# cairo, sox, oggenc, fonts), the release checks (the freedesktop and AppStream validators, file
# for CPack's .deb, a virtual X display, xdotool and ImageMagick's import for the window tests) and
# matplotlib for the balance report's test.
"$root/scripts/deps.sh" --bench python3-pil python3-cairo sox vorbis-tools fonts-roboto-unhinted \
  desktop-file-utils appstream file xvfb xdotool imagemagick python3-matplotlib
sanitize=${GEARFALL_SANITIZE:-OFF}
build=${BUILD_DIR:-$root/build/test-$( [[ $sanitize == ON ]] && echo asan || echo plain )}
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGEARFALL_ASSERTS=ON \
  -DGEARFALL_SANITIZE="$sanitize" -DGEARFALL_WERROR="${GEARFALL_WERROR:-OFF}" >/dev/null
cmake --build "$build" -j"$(nproc)"
# No display and no sound card are needed: the game's headless backend renders offscreen.
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
# GCC 12's LeakSanitizer reads a garbage range from the dynamic TLS of the GL driver's threads and
# its tracer dies with signal 11 at exit ("Tracer caught signal 11", after "DTLS 13 at
# 0x...1152-0x...2254" with LSAN_OPTIONS=verbosity=1), failing a test that passed; which binary it
# hits depends on the layout. Without the __tls_get_addr interception it leaves dynamic TLS alone.
if [[ $sanitize == ON ]]; then
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}intercept_tls_get_addr=0"
fi
ctest --test-dir "$build" --output-on-failure -j"$(nproc)" --timeout 600 "$@"
