#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, if any is missing.
set -euo pipefail
packages=(cmake make g++ pkg-config libsdl2-dev zlib1g-dev libgtest-dev libbenchmark-dev
          clang libclang-rt-14-dev libxml2-utils desktop-file-utils)
# The exporter's PDF (librsvg drawing into cairo), and the tools its tests
# read the PDF and the rasterised pages with.
packages+=(librsvg2-dev libcairo2-dev librsvg2-bin poppler-utils imagemagick)
# The browser build and its tests: the toolchain, Node with npm, headless Chromium.
packages+=(emscripten nodejs chromium)
command -v npm >/dev/null || packages+=(npm)  # some Node builds bring their own npm
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "Run scripts/deps.sh as root, or install sudo." >&2; exit 1; }
    sudo="sudo"
  fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
