#!/usr/bin/env bash
# The shell table's desktop runner pointed at the Windows build's quil.exe
# in BUILD under Wine (PROGRAM, the runner built for it), all cases in one
# Wine prefix made for the run; the cases Wine cannot run say so in the
# table and are skipped.
#   run_wine_shell_cases.sh BUILD PROGRAM
# Exit status 77 (skipped) when BUILD holds no Windows build.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$1 program=$2
if [ ! -f "$build/quil.exe" ] || [ ! -f "$build/quil.dat" ]; then
  echo "no Windows build in $build (scripts/windows.sh makes it)"
  exit 77
fi
. "$here/wine_prefix.sh"
wineserver -k 2>/dev/null || true
"$program" --gtest_brief=1 "${@:3}"
