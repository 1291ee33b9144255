#!/usr/bin/env bash
# Builds Quil for a web browser into build-web/: index.html and everything it
# loads (quil.js, quil.wasm, the page's styles and glue, the title font, the
# help page and quil.dat, which the native build's own tools make first in
# build-web-tools/). With --serve it then serves the folder on 127.0.0.1 and
# prints the address. --data FILE takes quil.dat from an existing build.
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
  cmake -S "$root" -B "$root/build-web-tools" -DCMAKE_BUILD_TYPE=Release \
    -DQUIL_TESTS=OFF -DQUIL_BENCHMARKS=OFF
  cmake --build "$root/build-web-tools" -j "$(nproc)" --target quil_data_pack
  data=$root/build-web-tools/quil.dat
fi

emcmake cmake -S "$root" -B "$root/build-web" -DQUIL_HOST=web -DCMAKE_BUILD_TYPE=Release \
  -DQUIL_TESTS=OFF -DQUIL_BENCHMARKS=OFF -DQUIL_WEB_DATA="$data"
cmake --build "$root/build-web" -j "$(nproc)" --target quil

if ((serve)); then
  echo "Quil is at http://127.0.0.1:$port/ (Ctrl+C stops the server)"
  exec python3 -m http.server --bind 127.0.0.1 --directory "$root/build-web" "$port"
fi
