#!/usr/bin/env bash
# Installs the Debian packages a part of the work needs, if any is missing.
#   scripts/deps.sh [build|web|test|measure]...     (default: build)
#     build  building and running the programs (scripts/start.sh)
#     web    the browser version (scripts/web.sh): build, plus Emscripten, Node
#            and the build's own tools from the npm registry (tools/web)
#     test   the whole test suite (scripts/test.sh): web, plus the test tools
#     measure  the window's measurements (scripts/measure-window.sh): build,
#            plus a virtual display, a window manager and a key typist
# Runs apt-get: as root, or through sudo when it is there.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

# One list per part; add a package to the part that first needs it.
build_packages=(cmake make g++ pkg-config libsdl2-dev libx11-dev zlib1g-dev
                # the exporter's PDF: librsvg drawing into cairo
                librsvg2-dev libcairo2-dev
                # --clock: the zone rules of tzdata through date/tz
                libhowardhinnant-date-dev tzdata)
# the browser build: the toolchain, llvm-dis and Python for the Asyncify
# list's check, the site's compressors, Node
web_packages=(emscripten llvm python3 brotli gzip nodejs)
test_packages=(libgtest-dev libbenchmark-dev clang libclang-rt-14-dev libxml2-utils
               desktop-file-utils lintian chromium firefox-esr
               # reading the PDF and the rasterised pages in the printed-kit checks
               librsvg2-bin poppler-utils imagemagick)
# the window's measurements: Xvfb, xdpyinfo, openbox, xdotool, and ImageMagick's
# import for MEASURE_SHOT
measure_packages=(xvfb x11-utils openbox xdotool imagemagick)

packages=()
parts=("$@")
[ ${#parts[@]} -gt 0 ] || parts=(build)
for part in "${parts[@]}"; do
  case "$part" in
    build) packages+=("${build_packages[@]}") ;;
    web) packages+=("${build_packages[@]}" "${web_packages[@]}") ;;
    test) packages+=("${build_packages[@]}" "${web_packages[@]}" "${test_packages[@]}") ;;
    measure) packages+=("${build_packages[@]}" "${measure_packages[@]}") ;;
    *) echo "scripts/deps.sh: unknown part '$part' (build, web, test or measure)" >&2; exit 2 ;;
  esac
done
for part in "${parts[@]}"; do
  # Some Node builds bring their own npm.
  if [ "$part" != build ] && [ "$part" != measure ] && ! command -v npm >/dev/null; then packages+=(npm); fi
done

missing=()
for p in "${packages[@]}"; do
  [[ " ${missing[*]} " == *" $p "* ]] && continue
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

# The browser build's tools (the Closure Compiler), at the versions of
# tools/web/package-lock.json; installed again only when the lock changes.
# Without them the site is built all the same, its scripts unshrunk.
for part in "${parts[@]}"; do
  [ "$part" != build ] && [ "$part" != measure ] || continue
  tools="$root/tools/web"
  stamp="$tools/node_modules/.installed-lock.json"
  if ! cmp -s "$tools/package-lock.json" "$stamp"; then
    echo "Installing the browser build's tools (tools/web) from the npm registry"
    if (cd "$tools" && npm ci --no-audit --no-fund --loglevel=error); then
      cp "$tools/package-lock.json" "$stamp"
    else
      echo "scripts/deps.sh: cannot install tools/web from the npm registry" \
        "($(npm config get registry 2>/dev/null)): the site's scripts will not be shrunk." >&2
    fi
  fi
  break
done
