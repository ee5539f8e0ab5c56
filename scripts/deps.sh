#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, if any is missing.
set -euo pipefail
packages=(cmake make g++ pkg-config libsdl2-dev zlib1g-dev libgtest-dev libbenchmark-dev
          clang libclang-rt-14-dev libxml2-utils desktop-file-utils)
# The browser build and its tests: the toolchain (llvm-dis and Python for
# the Asyncify list's check), the site's compressors,
# Node with npm, headless Chromium and Firefox ESR.
packages+=(emscripten llvm python3 brotli gzip nodejs chromium firefox-esr)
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
