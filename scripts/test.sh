#!/usr/bin/env bash
# Builds Quil with AddressSanitizer and UndefinedBehaviorSanitizer and runs
# every test, the browser build's page test and shell table and the Windows
# build's tests under Wine included, then
# builds the fuzzers and runs each for a few seconds so that they keep
# building and working; exits non-zero on any failure.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup-debian.sh" --tests
cmake -S "$root" --preset test
cmake --build "$root/build-test" -j "$(nproc)"
# The browser build with the same quil.dat, for the page test in headless Chromium.
"$root/scripts/web.sh" --data "$root/build-test/quil.dat"
# The Windows build with the same quil.dat, for its tests under Wine.
"$root/scripts/windows.sh" --data "$root/build-test/quil.dat"
(cd "$root/build-test" && ctest --output-on-failure -j "$(nproc)" --timeout 600)
"$root/scripts/fuzz.sh" 5
