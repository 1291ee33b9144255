#!/usr/bin/env bash
# Builds Quil for 64-bit Windows with MinGW-w64 in build-win/: quil.exe,
# the screen saver quil.scr, quil-frames.exe (the headless run that the
# frame check compares with quil-render) and the tests that need no Qt,
# beside quil.dat and quil.html; then build-win/quil-windows-VERSION.zip
# with the two programs, quil.dat, quil.html and README.txt. quil.dat and
# the icons come from the native build's tools, built first in
# build-win-tools/; --data FILE takes quil.dat from an existing build, and
# the icons from the icons/ folder beside it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
data=
while (($#)); do
  case "$1" in
    --data) data=$(realpath "$2"); shift ;;
    *)
      echo "usage: $0 [--data quil.dat]" >&2
      exit 2
      ;;
  esac
  shift
done

"$root/scripts/setup-debian.sh" --windows

if [ -z "$data" ]; then
  cmake -S "$root" -B "$root/build-win-tools" -DCMAKE_BUILD_TYPE=Release \
    -DQUIL_TESTS=OFF -DQUIL_BENCHMARKS=OFF
  cmake --build "$root/build-win-tools" -j "$(nproc)" --target quil_data_pack quil_icons
  data=$root/build-win-tools/quil.dat
fi

build=$root/build-win
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DQUIL_WINDOWS_DATA="$data" -DQUIL_WINDOWS_ICONS="$(dirname "$data")/icons"
cmake --build "$build" -j "$(nproc)"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
zip=$build/quil-windows-$version.zip
rm -f "$zip"
(cd "$build" && zip -q -X "$zip" quil.exe quil.scr quil.dat quil.html README.txt)
echo "The programs are in $build, and with their files in $zip"
