#!/usr/bin/env bash
# Installs what is missing, builds and runs the whole test suite twice: a
# normal build with warnings as errors (then its Debian package is built and
# checked), then under AddressSanitizer and UndefinedBehaviorSanitizer, where
# any report fails the run; then the browser build against the native replay,
# and each fuzz target for a few seconds. A Release build with warnings as
# errors is made too (built, not run): the optimiser's own warnings show there.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh" test
jobs="$(nproc)"
# The programs read and write the user's own folder: the tests get one of
# their own, so a calibration or a setting of the machine's user changes no
# picture and no test leaves one behind.
XDG_CONFIG_HOME="$(mktemp -d)"
export XDG_CONFIG_HOME
trap 'rm -rf "$XDG_CONFIG_HOME"' EXIT

# The browser tests install puppeteer-core from the npm registry: find out now,
# not after the builds, whether it can be reached.
if ! timeout 30 npm ping --fetch-retries=0 --fetch-timeout=15000 >/dev/null 2>&1; then
  echo "scripts/test.sh: cannot reach the npm registry ($(npm config get registry 2>/dev/null))," \
    "which the browser tests need for puppeteer-core; check the network or npm's registry setting." >&2
  exit 1
fi

# build-test, not build/: scripts/start.sh keeps build/ for the user's own build.
cmake -S "$root" -B "$root/build-test" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNV_WERROR=ON >/dev/null
cmake --build "$root/build-test" -j"$jobs"
(cd "$root/build-test" && ctest --output-on-failure -j"$jobs")
"$root/scripts/test-package.sh" "$root/build-test"

cmake -S "$root" -B "$root/build-release" -DCMAKE_BUILD_TYPE=Release -DNV_WERROR=ON \
  -DNV_BENCH=OFF >/dev/null
cmake --build "$root/build-release" -j"$jobs"

cmake -S "$root" -B "$root/build-sanitize" -DCMAKE_BUILD_TYPE=Debug -DNV_WERROR=ON \
  -DNV_SANITIZE=ON -DNV_BENCH=OFF >/dev/null
cmake --build "$root/build-sanitize" -j"$jobs"
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$root/tests/sanitizer/lsan.supp:print_suppressions=0"
(cd "$root/build-sanitize" && ctest --output-on-failure -j"$jobs")

# The browser build: the replay under Node against the native one, and the
# page in headless Chromium and Firefox against the native replay's snapshots.
emcmake cmake -S "$root" -B "$root/build-web" -DCMAKE_BUILD_TYPE=Release -DNV_WERROR=ON >/dev/null
cmake --build "$root/build-web" -j"$jobs"
"$root/tests/web/reproducible.sh" "$root/build-web" "$jobs"
"$root/tests/web/asyncify-list.sh" "$root/build-web"
(cd "$root/tests/web" && npm ci --no-audit --no-fund --loglevel=error)
NV_BUILD="$root/build-test" NV_BUILD_WEB="$root/build-web" node --test "$root/tests/web/replay.test.mjs" "$root/tests/web/browser.test.mjs" \
  "$root/tests/web/field.test.mjs" "$root/tests/web/kit.test.mjs" \
  "$root/tests/web/link.test.mjs" "$root/tests/web/update.test.mjs" "$root/tests/web/clock.test.mjs" \
  "$root/tests/web/a11y.test.mjs"
# The same page tests in Firefox ESR (WebDriver BiDi); touch stays Chromium's.
NV_ENGINE=firefox NV_BUILD="$root/build-test" NV_BUILD_WEB="$root/build-web" node --test \
  "$root/tests/web/browser.test.mjs" "$root/tests/web/field.test.mjs" "$root/tests/web/update.test.mjs" \
  "$root/tests/web/clock.test.mjs" "$root/tests/web/a11y.test.mjs"
"$root/scripts/fuzz.sh" 6
