#!/usr/bin/env bash
# Builds every fuzzer (clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz/ and runs each for SECONDS
# (default 60) from its seeds. Corpora, logs and any input that fails stay
# under build-fuzz/runs/<fuzzer>/, out of the source tree. Exits non-zero when
# a fuzzer finds a fault, after printing the end of its log.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build="$root/build-fuzz"

cmake -S "$root" --preset fuzz >/dev/null
cmake --build "$build" --target quil_fuzzers -j "$(nproc)" >/dev/null

status=0
for seeds in "$build"/fuzz/*.seeds; do
  name=$(basename "$seeds" .seeds)
  run="$build/runs/$name"
  mkdir -p "$run/corpus"
  if (cd "$run" && "$build/fuzz/$name" "$run/corpus" "$(cat "$seeds")" -max_total_time="$seconds" \
    -rss_limit_mb=2048 -malloc_limit_mb=256 -print_final_stats=1 >"$run/log" 2>&1); then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$run/log" | grep -o '[0-9]*$')
    coverage=$(grep -E '^#[0-9]+' "$run/log" | tail -1 | grep -oE 'cov: [0-9]+ ft: [0-9]+')
    echo "$name: $runs runs, $coverage"
  else
    echo "$name: FAILED (log and input in $run)"
    tail -40 "$run/log"
    status=1
  fi
done
exit $status
