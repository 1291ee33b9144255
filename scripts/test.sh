#!/usr/bin/env bash
# Builds Quil with AddressSanitizer and UndefinedBehaviorSanitizer and runs
# every test, then builds the fuzzers and runs each for a few seconds so that
# they keep building and working; exits non-zero on any failure.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup-debian.sh" --tests
cmake -S "$root" -B "$root/build-test" -DCMAKE_BUILD_TYPE=Debug -DQUIL_SANITIZE=ON
cmake --build "$root/build-test" -j "$(nproc)"
(cd "$root/build-test" && ctest --output-on-failure -j "$(nproc)" --timeout 600)
"$root/scripts/fuzz.sh" 5
