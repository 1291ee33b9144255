#!/usr/bin/env bash
# The whole programme (Space at the start, at the demo's own 62.5 frames a
# second) through the Windows build's headless run under Wine, on an X
# display of its own, against quil-render's frames (compare_frames.py).
#   run_frames_check.sh BUILD QUIL_RENDER
# Exit status 77 (skipped) when BUILD holds no Windows build.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$1 render=$2
if [ ! -f "$build/quil-frames.exe" ] || [ ! -f "$build/quil.dat" ]; then
  echo "no Windows build in $build (scripts/windows.sh makes it)"
  exit 77
fi
# On an X display of its own (xvfb-run chooses a free one).
if [ -z "${QUIL_OWN_DISPLAY:-}" ]; then
  exec env QUIL_OWN_DISPLAY=1 xvfb-run -a -s "-screen 0 640x480x24 -nolisten tcp" "$0" "$@"
fi
. "$here/wine_prefix.sh"
words=(--fps 62.5 --key 0:space)
"$render" "${words[@]}" --out "$wine_root/linux.raw"
# The run opens its window; Wine's windows are X windows.
(cd "$build" && timeout 600 wine ./quil-frames.exe "Z:$wine_root/windows.raw" \
  "${words[@]}" </dev/null)
python3 "$here/compare_frames.py" "$wine_root/windows.raw" "$wine_root/linux.raw"
