#!/usr/bin/env bash
# Runs every test program of the Windows build in BUILD (BUILD/tests/*.exe)
# under Wine, each for at most 120 s; fails when one fails.
#   run_wine_tests.sh BUILD
# Exit status 77 (skipped) when BUILD holds no Windows build's tests.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$1
shopt -s nullglob
programs=("$build"/tests/*_tests.exe)
if ((${#programs[@]} == 0)); then
  echo "no Windows build's tests in $build (scripts/windows.sh makes them)"
  exit 77
fi
. "$here/wine_prefix.sh"
failed=0
for program in "${programs[@]}"; do
  if ! timeout 120 wine "$program" --gtest_brief=1 </dev/null; then
    echo "FAILED: $(basename "$program")"
    failed=1
  fi
done
exit $failed
