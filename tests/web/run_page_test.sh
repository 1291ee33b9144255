#!/usr/bin/env bash
# Runs a browser test (page_test.mjs, shell_cases.mjs) on the browser build
# in SITE with its driver (puppeteer-core, the version package-lock.json
# names) installed in DRIVER; the script is given SITE and ARGS.
#   run_page_test.sh SCRIPT SITE DRIVER [ARGS...]
# Exit status 77 (skipped) when SITE holds no browser build.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
script=$1 site=$2 driver=$3
shift 3
if [ ! -f "$site/quil.js" ] || [ ! -f "$site/quil.wasm" ]; then
  echo "no browser build in $site (scripts/web.sh makes it)"
  exit 77
fi
mkdir -p "$driver"
if ! cmp -s "$here/package-lock.json" "$driver/package-lock.json" || [ ! -d "$driver/node_modules" ]; then
  cp "$here/package.json" "$here/package-lock.json" "$here/.npmrc" "$driver/"
  (cd "$driver" && npm ci --no-audit --no-fund --loglevel=error)
fi
cp "$here"/*.mjs "$driver/"
exec node "$driver/$script" "$site" "$@"
