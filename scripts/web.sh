#!/usr/bin/env bash
# Builds Quil for a web browser in build-web/ and puts the site together in
# build-web/site/: index.html and only what it loads (quil.js, quil.wasm, the
# page's styles and scripts, the title face, the help page, quil.dat and the
# icons, which the native build's own tools make first in build-web-tools/,
# the manifest and the service worker), every address relative, so that the
# folder plays from any path of any static server; and the same folder as
# build-web/quil-web-VERSION.zip. With --serve it then serves the site folder
# alone on 127.0.0.1 and prints the address. --data FILE takes quil.dat from
# an existing build, and the icons from the icons/ folder beside it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
serve=0
port=8000
data=
while (($#)); do
  case "$1" in
    --serve) serve=1 ;;
    --port) port=$2; shift ;;
    --data) data=$(realpath "$2"); shift ;;
    *)
      echo "usage: $0 [--serve] [--port N] [--data quil.dat]" >&2
      exit 2
      ;;
  esac
  shift
done

"$root/scripts/setup-debian.sh" --web
# Debian's emscripten runs its optimiser on the machine's Node.js, which
# finds Debian's acorn module only here.
export NODE_PATH=/usr/share/nodejs

if [ -z "$data" ]; then
  cmake -S "$root" --preset web-tools
  cmake --build "$root/build-web-tools" -j "$(nproc)" --target quil_data_pack quil_icons
  data=$root/build-web-tools/quil.dat
fi
icons=$(dirname "$data")/icons

# Built for size: the first visit loads all of it.
emcmake cmake -S "$root" --preset web -DQUIL_WEB_DATA="$data"
cmake --build "$root/build-web" -j "$(nproc)" --target quil

build=$root/build-web
site=$build/site
files=(index.html quil.css quil_loader.css quil_screen.js quil_page.js quil_touch.js quil_fullscreen_button.js
       quil_share.js quil_loader.js quil_update.js quil.js quil.wasm quil.dat title-face.ttf quil.html manifest.webmanifest)
rm -rf "$site"
mkdir -p "$site/icons"
for file in "${files[@]}"; do cp "$build/$file" "$site/"; done
# The page's own scripts without their comments and long local names, its
# styles without their comments.
for script in quil_screen.js quil_page.js quil_touch.js quil_fullscreen_button.js quil_share.js quil_loader.js quil_update.js; do
  terser "$build/$script" --compress --mangle --output "$site/$script"
done
for style in quil.css quil_loader.css; do
  python3 -c 'import re, sys; sys.stdout.write(re.sub(r"/\*.*?\*/\s*", "", sys.stdin.read(), flags=re.S))' \
    <"$build/$style" >"$site/$style"
done
# The icon theme's pictures of the program's icon: the tab's icon, the home
# screen's and the manifest's.
for size in 32 192 512; do cp "$icons/${size}x${size}/apps/"*.png "$site/icons/${size}x${size}.png"; done
files+=(icons/32x32.png icons/192x192.png icons/512x512.png)

# The build is named for the version and the digest of its files. Every
# file the page and the service worker use is checked to be of it: the
# page names its build and gives its scripts' and styles' digests
# (Subresource Integrity), the loader has the digests of the files it
# fetches, and the service worker those of all the files, which it keeps
# under a cache named for the build.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
digest=$(cd "$site" && sha256sum "${files[@]}" | sha256sum | cut -c1-12)
name=$version-$digest
hex() { sha256sum "$site/$1" | cut -c1-64; }
digests=
for file in quil.js quil.wasm quil.dat title-face.ttf; do digests+="$file=$(hex "$file") "; done
sed -i -e "s|@QUIL_SITE_BUILD@|$name|" -e "s|@QUIL_SITE_DIGESTS@|${digests% }|" "$site/quil_loader.js"
stamps=(-e "s|@QUIL_SITE_BUILD@|$name|")
for file in quil.css quil_loader.css quil_screen.js quil_page.js quil_touch.js quil_fullscreen_button.js quil_share.js quil_update.js; do
  stamps+=(-e "s|@QUIL_INTEGRITY $file@|sha256-$(openssl dgst -sha256 -binary "$site/$file" | base64 -w0)|")
done
sed -i "${stamps[@]}" "$site/index.html"
cached="['./', '$(hex index.html)']"
for file in "${files[@]}"; do cached+=", ['$file', '$(hex "$file")']"; done
sed -e "s|@QUIL_SITE_BUILD@|$name|" -e "s|@QUIL_SITE_FILES@|$cached|" \
  "$build/quil_service_worker.js" | terser --compress --mangle --output "$site/quil_service_worker.js"
if grep -l '@QUIL_' "$site"/*.html "$site"/*.js; then
  echo "$0: the files above are not stamped with their build" >&2
  exit 1
fi

zip=$build/quil-web-$version.zip
rm -f "$zip"
(cd "$site" && zip -q -r -X "$zip" .)
echo "The site is in $site, and as $zip"

if ((serve)); then
  echo "Quil is at http://127.0.0.1:$port/ (Ctrl+C stops the server)"
  exec python3 -m http.server --bind 127.0.0.1 --directory "$site" "$port"
fi
