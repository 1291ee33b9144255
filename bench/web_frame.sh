#!/usr/bin/env bash
# The browser build's frame cost and CPU use, as ratios and fractions of one
# core measured in this run:
# - per frame in the page's test mode (program and present over the whole
#   programme, the page's performance.now()) against the desktop build's
#   whole frame in process (whole_frame_bench's InProcess), and their ratio;
# - playing the tunnel at 1920 x 1080 in headless Chromium (software raster),
#   in the default look and with ?scale=nearest, beside an anchor page (a
#   320 x 200 canvas filled anew each animation frame, CSS-scaled to where
#   the page shows its picture), taking turns ROUNDS times (default 3) for
#   SECONDS_PER_RUN each (default 10): the busy share of the renderer's main
#   thread and of all of Chromium's processes (user + system time from
#   /proc), the median with its spread and the ratio to the anchor's.
#
# usage: bench/web_frame.sh [SITE [BUILD [OTHER_SITE...]]]
# SITE is the site folder scripts/web.sh makes (build-web/site), BUILD a
# Release build with its benchmarks (build); other site folders (the page
# before a change) play in the same turns.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
site=$(realpath "${1:-$root/build-web/site}")
build=$(realpath "${2:-$root/build}")
driver=$root/build-web/bench-driver

desktop_ms=$("$build/bench/whole_frame_bench" --benchmark_filter='^InProcess/' --benchmark_format=json 2>/dev/null |
  awk -F': ' '/"real_time"/ { gsub(/,/, "", $2); print $2; exit }')

mkdir -p "$driver"
if ! cmp -s "$root/tests/web/package-lock.json" "$driver/package-lock.json" || [ ! -d "$driver/node_modules" ]; then
  cp "$root/tests/web/package.json" "$root/tests/web/package-lock.json" "$root/tests/web/.npmrc" "$driver/"
  (cd "$driver" && npm ci --no-audit --no-fund --loglevel=error)
fi
cp "$root/bench/web_frame.mjs" "$root/tests/web/page_driver.mjs" "$driver/"
others=()
for other in "${@:3}"; do others+=("$(realpath "$other")"); done
node "$driver/web_frame.mjs" "$site" "$desktop_ms" "${others[@]}"
