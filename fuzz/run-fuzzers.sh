#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (when not built yet) and runs each
# for a bounded time on a copy of its seed corpus. Exits non-zero on any
# crash, leak, timeout or sanitizer report.
#   fuzz/run-fuzzers.sh <seconds-per-target> <build-dir>
set -euo pipefail

if [ $# -ne 2 ] || ! [[ $1 =~ ^[0-9]+$ ]] || [ "$1" -eq 0 ]; then
  echo "usage: $0 <seconds-per-target> <build-dir>" >&2
  exit 2
fi
seconds=$1
build=$(realpath -m "$2")
fuzz=$(cd "$(dirname "$0")" && pwd)
source=$(dirname "$fuzz")
targets=(fuzz_arguments fuzz_config fuzz_boardfile)

if ! grep -qs '^BRENNER_FUZZ:BOOL=ON' "$build/CMakeCache.txt"; then
  CC=clang CXX=clang++ cmake -S "$source" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBRENNER_FUZZ=ON -DBRENNER_TESTS=OFF -DBRENNER_BENCH=OFF
fi
cmake --build "$build" -j2 --target "${targets[@]}"

work=$(mktemp -d "${TMPDIR:-/tmp}/brenner-fuzz-run-XXXXXX")
trap 'rm -rf "$work"' EXIT

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:${ASAN_OPTIONS:-}
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}

failed=()
for target in "${targets[@]}"; do
  corpus=${target#fuzz_}
  mkdir -p "$work/$target/corpus" "$work/$target/artifacts"
  cp "$fuzz/corpus/$corpus/"* "$work/$target/corpus/"
  echo "== $target: ${seconds}s"
  # The targets' own output (help pages, notices) is closed off; libFuzzer and
  # the sanitizers still report on a copy of stderr.
  if ! "$build/fuzz/$target" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 \
      -dict="$fuzz/$corpus.dict" -close_fd_mask=3 -print_final_stats=1 \
      -artifact_prefix="$work/$target/artifacts/" "$work/$target/corpus" 2>"$work/$target/log"; then
    failed+=("$target")
  fi
  grep -E '^(stat::number_of_executed_units|stat::average_exec_per_sec|Done|#[0-9]+.*DONE)' "$work/$target/log" || true
  if ls "$work/$target/artifacts/"* >/dev/null 2>&1; then
    [[ " ${failed[*]} " == *" $target "* ]] || failed+=("$target")
  fi
  if [[ " ${failed[*]} " == *" $target "* ]]; then
    tail -n 60 "$work/$target/log"
    mkdir -p "$build/fuzz-artifacts"
    cp "$work/$target/artifacts/"* "$build/fuzz-artifacts/" 2>/dev/null || true
    echo "!! $target failed; reproducer (if any) kept in $build/fuzz-artifacts" >&2
  fi
done

if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzzing failed: ${failed[*]}" >&2
  exit 1
fi
echo "fuzzing passed: ${targets[*]}"
