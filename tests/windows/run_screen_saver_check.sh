#!/usr/bin/env bash
# The screen saver quil.scr under Wine on an X display of its own:
#   /s   shows the title full screen, then the tunnel, and ends with status 0
#        on a key;
#   /p   runs in a preview window of another program (preview-stand-in.exe)
#        and ends with status 0 once that window is destroyed.
# Screenshots go to ARTEFACTS.
#   run_screen_saver_check.sh BUILD ARTEFACTS
# Exit status 77 (skipped) when BUILD holds no Windows build.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$1 artefacts=$2
if [ ! -f "$build/quil.scr" ] || [ ! -f "$build/tests/preview-stand-in.exe" ]; then
  echo "no Windows build in $build (scripts/windows.sh makes it)"
  exit 77
fi
mkdir -p "$artefacts"
# On an X display of its own (xvfb-run chooses a free one).
if [ -z "${QUIL_OWN_DISPLAY:-}" ]; then
  exec env QUIL_OWN_DISPLAY=1 xvfb-run -a -s "-screen 0 640x480x24 -nolisten tcp" "$0" "$@"
fi
. "$here/wine_prefix.sh"
cd "$build"

# The share of the screen's pixels that are not black, in percent.
lit() { convert "$1" -fill white +opaque black -format '%[fx:int(100*mean)]' info:; }
failed=0
fail() { echo "FAILED: $*"; failed=1; }

# Polls screenshots into $1 until the picture covers the screen (Wine's
# first start in a new prefix takes a while).
covered() {
  for _ in $(seq 60); do
    import -window root "$1"
    (($(lit "$1") >= 80)) && return 0
    sleep 0.5
  done
  return 1
}

timeout 90 wine ./quil.scr /s </dev/null &
saver=$!
covered "$artefacts/s-title.png" || fail "/s: no picture covers the screen"
# The title stands for 3 s, then the tunnel plays.
sleep 4
import -window root "$artefacts/s-tunnel.png"
(($(lit "$artefacts/s-tunnel.png") >= 80)) || fail "/s: the tunnel does not cover the screen"
compare -metric AE "$artefacts/s-title.png" "$artefacts/s-tunnel.png" null: 2>"$wine_root/changed" || true
(($(cut -d' ' -f1 <"$wine_root/changed") > 640 * 480 / 4)) || fail "/s: the title did not give way to the tunnel"
xdotool key a
status=0
timeout 5 tail --pid=$saver -f /dev/null || { fail "/s: still running 5 s after a key"; kill $saver; }
wait $saver || status=$?
((status == 0)) || fail "/s: ended with status $status"

# Wine does not put the drawing of a child window of another process on
# the X screen, so the preview's picture cannot be seen here: its run and
# its end are checked.
timeout 60 wine tests/preview-stand-in.exe 8 </dev/null >"$wine_root/preview.txt" &
stand_in=$!
for _ in $(seq 100); do [ -s "$wine_root/preview.txt" ] && break; sleep 0.2; done
window=$(head -1 "$wine_root/preview.txt" | tr -d '\r')
timeout 60 wine ./quil.scr /p "$window" </dev/null &
saver=$!
sleep 4
kill -0 $saver 2>/dev/null || fail "/p: ended while its window was there"
status=0
timeout 8 tail --pid=$saver -f /dev/null || { fail "/p: still running after its window went"; kill $saver; }
wait $saver || status=$?
((status == 0)) || fail "/p: ended with status $status"
wait $stand_in || true
exit $failed
