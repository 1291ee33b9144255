#!/usr/bin/env bash
# Runs page_test.mjs on the browser build in SITE with its driver
# (puppeteer-core, the version package-lock.json names) installed in DRIVER.
#   run_page_test.sh SITE QUIL_RENDER ARTEFACTS DRIVER
# Exit status 77 (skipped) when SITE holds no browser build.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
site=$1 render=$2 artefacts=$3 driver=$4
if [ ! -f "$site/quil.js" ] || [ ! -f "$site/quil.wasm" ]; then
  echo "no browser build in $site (scripts/web.sh makes it)"
  exit 77
fi
mkdir -p "$driver"
if ! cmp -s "$here/package-lock.json" "$driver/package-lock.json" || [ ! -d "$driver/node_modules" ]; then
  cp "$here/package.json" "$here/package-lock.json" "$driver/"
  (cd "$driver" && npm ci --no-audit --no-fund --loglevel=error)
fi
cp "$here/page_test.mjs" "$driver/"
exec node "$driver/page_test.mjs" "$site" "$render" "$artefacts"
