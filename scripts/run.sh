#!/usr/bin/env bash
# Builds Quil optimised, with the quil.dat the build makes, and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup-debian.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release -DQUIL_TESTS=OFF
cmake --build "$root/build" -j "$(nproc)"
cd "$root/build"
exec ./quil "$@"
