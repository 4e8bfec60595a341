#!/usr/bin/env bash
# Builds the libFuzzer harnesses of tests/fuzz/ with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs each for a number of seconds.
# Usage: scripts/fuzz.sh [seconds per harness, default 60] [harness ...]   (default: every harness)
#   harnesses: store bmfont label balance profile command_line replay
# Environment: BUILD_DIR picks the build folder (default build/fuzz), FUZZ_JOBS > 1 runs that many
# fuzzing processes per harness (libFuzzer's fork mode).
# The growing corpus is kept in <build>/corpus/<harness>, seeded from tests/fuzz/corpus/<harness>;
# an input that crashes or hangs a harness lands in <build>/crashes/<harness>/ and the script fails.
# Reproduce one with: <build>/tests/fuzz/fuzz_<harness> <file>
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

# All in one function, so bash has read the whole script before a long run starts.
main() {
  "$root/scripts/deps.sh" clang-14 libclang-rt-14-dev
  local seconds=${1:-60}
  shift || true
  harnesses=("$@")
  [[ ${#harnesses[@]} -gt 0 ]] || harnesses=(store bmfont label balance profile command_line replay)
  build=${BUILD_DIR:-$root/build/fuzz}
  jobs=${FUZZ_JOBS:-1}

  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGEARFALL_ASSERTS=ON \
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
    -DGEARFALL_FUZZ=ON -DGEARFALL_TESTS=OFF -DGEARFALL_BENCH=OFF >/dev/null
  cmake --build "$build" -j"$(nproc)" --target "${harnesses[@]/#/fuzz_}"

  # The store and profile harnesses write files; keep them off the disk and clean up after.
  scratch=$(mktemp -d "$( [[ -w /dev/shm ]] && echo /dev/shm || echo /tmp )/gearfall-fuzz.XXXXXX")
  trap 'rm -rf "$scratch"' EXIT
  export TMPDIR=$scratch
  export SDL_AUDIODRIVER=dummy
  export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
  export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}

  cd "$root"  # the label harness reads assets/fonts/
  failed=()
  for name in "${harnesses[@]}"; do
    corpus=$build/corpus/$name
    crashes=$build/crashes/$name
    mkdir -p "$corpus" "$crashes"
    seeds=()
    [[ -d $root/tests/fuzz/corpus/$name ]] && seeds+=("$root/tests/fuzz/corpus/$name")
    flags=()
    [[ -f $root/tests/fuzz/$name.dict ]] && flags+=("-dict=$root/tests/fuzz/$name.dict")
    [[ $jobs -gt 1 ]] && flags+=("-fork=$jobs")
    echo "== fuzz_$name for ${seconds}s"
    if ! "$build/tests/fuzz/fuzz_$name" "$corpus" "${seeds[@]}" "${flags[@]}" \
        -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -close_fd_mask=1 \
        -artifact_prefix="$crashes/" 2>"$build/fuzz_$name.log"; then
      failed+=("$name")
      tail -n 40 "$build/fuzz_$name.log"
    fi
    grep -E "^#[0-9]+" "$build/fuzz_$name.log" | tail -n 1 || true  # executions, coverage, speed
  done

  if [[ ${#failed[@]} -gt 0 ]]; then
    echo "fuzzing found problems in: ${failed[*]} (inputs in $build/crashes/)" >&2
    exit 1
  fi
  echo "no crash, hang or broken promise found"
}

main "$@"
