#!/usr/bin/env bash
# Builds Quil optimised, with the quil.dat the build makes, and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup-debian.sh"
cmake -S "$root" --preset release
cmake --build "$root/build" -j "$(nproc)"
cd "$root/build"
exec ./quil "$@"
