#!/usr/bin/env bash
# Installs the Debian packages that building and testing Quil need, if missing.
# With --tests it adds what the end-to-end tests of the program under a real X
# server use: a virtual X server, a window manager that honours full screen
# requests, key presses and screenshots from outside, and window queries; the
# validators of the installed desktop entry, metainfo and manual pages; weston
# and Qt's Wayland platform for the test under Wayland; what
# the fuzzers build with: clang and its libFuzzer and sanitizer run-times; for
# the renderer's tests ffmpeg and ffprobe, and script for a pseudo-terminal;
# and what the browser build and its test in headless Chromium use. --web adds
# the browser build's toolchain alone: Debian's emscripten and Node.js,
# pyftsubset (fonttools, with python3-fonttools) for the title face, terser
# for the page's scripts and zip for the site's archive. --windows adds the
# Windows build's: MinGW-w64's compiler (the POSIX threads flavour), Wine to
# run its programs and tests, GoogleTest's sources to build the tests with,
# and zip for the archive.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  qt6-base-dev qt6-qpa-plugins libgl-dev libqt6opengl6-dev libx11-dev libxcb-randr0-dev
  fonts-liberation fontconfig console-setup-linux zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libavcodec-dev libavformat-dev libswscale-dev libavutil-dev
)

tests=0
for argument in "$@"; do
  case "$argument" in
    --tests)
      # Mesa's software OpenGL draws the OpenGL page view under Xvfb.
      packages+=(xvfb openbox xdotool imagemagick x11-utils wmctrl libgl1-mesa-dri)
      # The install test's validators, and what building and checking the
      # Debian package needs.
      packages+=(lintian appstream desktop-file-utils dpkg-dev file man-db mandoc)
      # The program under Wayland: weston's headless compositor and Qt's
      # Wayland platform.
      packages+=(weston qt6-wayland)
      # The fuzzers.
      packages+=(clang libclang-rt-14-dev)
      # The renderer's tests: ffprobe and ffmpeg, script for a pseudo-terminal.
      packages+=(ffmpeg bsdutils)
      # The browser build and its page test in headless Chromium.
      packages+=(emscripten nodejs chromium fonttools zip terser)
      # The Windows build and its tests under Wine.
      packages+=(g++-mingw-w64-x86-64-posix wine wine64 googletest)
      tests=1
      ;;
    --web) packages+=(emscripten nodejs fonttools zip terser) ;;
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
