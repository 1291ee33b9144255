#!/usr/bin/env bash
# Installs the Debian packages that building and testing Quil need, if missing.
# With --tests it adds what the end-to-end tests of the program under a real X
# server use: a virtual X server, a window manager that honours full screen
# requests, key presses and screenshots from outside, and window queries.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  qt6-base-dev qt6-qpa-plugins libgl-dev
  fonts-liberation fontconfig console-setup-linux zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev
)

for argument in "$@"; do
  case "$argument" in
    --tests) packages+=(xvfb openbox xdotool imagemagick x11-utils wmctrl) ;;
    *)
      echo "usage: $0 [--tests]" >&2
      exit 2
      ;;
  esac
done

missing=()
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
