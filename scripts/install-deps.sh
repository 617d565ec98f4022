#!/usr/bin/env bash
# Installs the Debian packages a command needs, when any is missing, using sudo when not root.
# Usage: scripts/install-deps.sh SET...   (--list SET... prints the packages instead)
#   desktop   build and run the program in a window (scripts/run.sh)
#   web       build and serve the web page (scripts/run-web.sh)
#   web-test  the page's tests in headless Chromium (scripts/test-web.sh)
#   bench     the benchmarks and the desktop measurements (scripts/bench.sh, bench/*.sh)
#   soak      the long reliability run (scripts/soak.sh)
#   package   the Debian package and its checks (scripts/test-package.sh)
#   test      everything the test command runs: all of the above but soak, and the tests
set -euo pipefail

build=(cmake ninja-build g++ pkg-config libpng-dev)
desktop=("${build[@]}" libsdl2-dev libdbus-1-dev libjpeg-dev)
# Debian's compiler runs on Node.js, which also serves the page.
web=(cmake ninja-build emscripten nodejs)
# The browser driver comes from npm.
web_test=("${web[@]}" chromium npm)
# perf traces a press through the release build (bench/press_timeline.sh).
bench=("${desktop[@]}" libbenchmark-dev libxtst-dev libxdamage-dev xvfb linux-perf)
soak=("${build[@]}" libgtest-dev libgmock-dev)
package=(dpkg-dev debhelper fakeroot lintian desktop-file-utils appstream man-db)
# The window tests drive a real window on a virtual display, also under a window manager
# (openbox) that frames it; the install check runs the validators and man; the tests are
# built with clang as well, the sources' format checked and clang-tidy run over them.
test=("${desktop[@]}" "${bench[@]}" "${web_test[@]}" "${package[@]}" libgtest-dev libgmock-dev
  dbus-daemon xdotool x11-apps openbox clang clang-format
  clang-tidy)

list=false
if [ "${1:-}" = "--list" ]; then
  list=true
  shift
fi
[ $# -gt 0 ] || { echo "usage: scripts/install-deps.sh [--list] desktop|web|web-test|bench|soak|package|test..." >&2; exit 2; }
packages=()
for set in "$@"; do
  case "$set" in
    desktop) packages+=("${desktop[@]}") ;;
    web) packages+=("${web[@]}") ;;
    web-test) packages+=("${web_test[@]}") ;;
    bench) packages+=("${bench[@]}") ;;
    soak) packages+=("${soak[@]}") ;;
    package) packages+=("${package[@]}") ;;
    test) packages+=("${test[@]}") ;;
    *) echo "install-deps: no set '$set' (desktop, web, web-test, bench, soak, package, test)" >&2
      exit 2 ;;
  esac
done
mapfile -t packages < <(printf '%s\n' "${packages[@]}" | sort -u)
if $list; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi

missing=()
for p in "${packages[@]}"; do
  case "$p" in
    # A Node.js from elsewhere (brings its own npm) does as well as Debian's.
    nodejs) command -v node >/dev/null && continue ;;
    npm) command -v npm >/dev/null && continue ;;
  esac
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
