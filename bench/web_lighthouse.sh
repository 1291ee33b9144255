#!/usr/bin/env bash
# Lighthouse 12.2.3's scores of the site as a plain static server sends it
# (Python's, on 127.0.0.1), in Debian's Chromium headless: accessibility,
# best practices and performance, on a phone (Lighthouse's emulated Moto G
# Power with its slow network) and on the desktop. The issue the site is
# held to: accessibility at least 95 on both, best practices at least 95,
# mobile performance at least 90.
#
# usage: bench/web_lighthouse.sh [SITE]
# SITE is the site folder scripts/web.sh makes (build-web/site).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
site=$(realpath "${1:-$root/build-web/site}")
tool=$root/build-web/lighthouse
if [ ! -x "$tool/node_modules/.bin/lighthouse" ]; then
  mkdir -p "$tool"
  (cd "$tool" && npm i -E --no-audit --no-fund --loglevel=error lighthouse@12.2.3)
fi
reports=$(mktemp -d)
python3 -u -m http.server --bind 127.0.0.1 --directory "$site" 0 >"$reports/server.log" 2>&1 &
server=$!
trap 'kill $server; rm -rf "$reports"' EXIT
until port=$(sed -n 's/.*port \([0-9]*\).*/\1/p' "$reports/server.log") && [ -n "$port" ]; do sleep 0.1; done

flags="--headless=new --disable-gpu"
if [ "$(id -u)" = 0 ]; then flags+=" --no-sandbox"; fi
for form in mobile desktop; do
  preset=()
  if [ "$form" = desktop ]; then preset=(--preset=desktop); fi
  CHROME_PATH=${CHROMIUM:-/usr/bin/chromium} "$tool/node_modules/.bin/lighthouse" "http://127.0.0.1:$port/" \
    "${preset[@]}" --only-categories=accessibility,best-practices,performance --chrome-flags="$flags" \
    --output=json --output-path="$reports/$form.json" --quiet
  node -e '
    const report = require(process.argv[1]);
    const score = (name) => Math.round(100 * report.categories[name].score);
    const audit = (name) => report.audits[name].displayValue || "";
    const failed = Object.values(report.audits).filter((a) => a.score !== null && a.score < 0.9 &&
        a.scoreDisplayMode === "binary").map((a) => a.id);
    console.log(`${process.argv[2]}: accessibility ${score("accessibility")}, best practices ` +
                `${score("best-practices")}, performance ${score("performance")} (LCP ${audit("largest-contentful-paint")}, ` +
                `CLS ${audit("cumulative-layout-shift")}, TBT ${audit("total-blocking-time")})` +
                (failed.length ? `; failing: ${failed.join(", ")}` : ""));' "$reports/$form.json" "$form"
done
