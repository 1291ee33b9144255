#!/usr/bin/env bash
# Installs the Debian packages that building and testing Quil need, if missing.
# With --tests it adds what the end-to-end tests of the program under a real X
# server use: a virtual X server, a window manager that honours full screen
# requests, key presses and screenshots from outside, and window queries; the
# validators of the installed desktop entry, metainfo and manual pages; weston
# and Qt's Wayland platform for the test under Wayland; what
# the fuzzers build with: clang and its libFuzzer and sanitizer run-times;
# clang-format and clang-tidy for the format check and scripts/tidy.sh; for
# the renderer's tests ffmpeg, ffprobe and mpv, and script for a pseudo-terminal;
# and what the browser build and its test in headless Chromium use. --web adds
# the browser build's toolchain alone: Debian's emscripten and Node.js,
# pyftsubset (fonttools, with python3-fonttools) for the title face, terser
# for the page's scripts, openssl for their digests in index.html and zip for
# the site's archive. --windows adds the Windows build's: MinGW-w64's compiler
# (the POSIX threads flavour), Wine to run its programs and tests,
# GoogleTest's sources to build the tests with, and zip for the archive.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  qt6-base-dev qt6-qpa-plugins libgl-dev libqt6opengl6-dev libx11-dev libxcb-randr0-dev libfontconfig-dev
  fonts-liberation fontconfig console-setup-linux zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libavcodec-dev libavformat-dev libswscale-dev libavutil-dev
  # cpack -G DEB reads the programs' library dependencies with these.
  dpkg-dev file
)

tests=0
for argument in "$@"; do
  case "$argument" in
    --tests)
      # Mesa's software OpenGL draws the OpenGL page view under Xvfb.
      packages+=(xvfb openbox xdotool imagemagick x11-utils wmctrl libgl1-mesa-dri)
      # The shell table's keyboard layouts on that display.
      packages+=(x11-xkb-utils xkb-data)
      # The install test's validators, and the Debian packages' checker.
      packages+=(lintian appstream desktop-file-utils man-db mandoc)
      # The program under Wayland: weston's headless compositor and Qt's
      # Wayland platform.
      packages+=(weston qt6-wayland)
      # The fuzzers.
      packages+=(clang libclang-rt-14-dev)
      # The format check (scripts/format-check.sh, a test) and
      # scripts/tidy.sh.
      packages+=(clang-format clang-tidy)
      # The renderer's tests: ffprobe and ffmpeg, mpv as a player that
      # manages colour, script for a pseudo-terminal.
      packages+=(ffmpeg mpv bsdutils)
      # The browser build and its page test in headless Chromium.
      packages+=(emscripten nodejs chromium fonttools zip terser openssl)
      # The Windows build and its tests under Wine.
      packages+=(g++-mingw-w64-x86-64-posix wine wine64 googletest)
      tests=1
      ;;
    --web) packages+=(emscripten nodejs fonttools zip terser openssl) ;;
    --windows) packages+=(g++-mingw-w64-x86-64-posix wine wine64 googletest zip) ;;
    *)
      echo "usage: $0 [--tests] [--web] [--windows]" >&2
      exit 2
      ;;
  esac
done

missing=()
# The browser test installs its driver with npm, which Debian packages apart
# from Node.js; a Node.js from elsewhere brings its own.
if [ "$tests" = 1 ] && ! command -v npm >/dev/null; then missing+=(npm); fi
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

if ((${#missing[@]})); then
  sudo=()
  if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
  "${sudo[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
