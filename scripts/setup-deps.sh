#!/usr/bin/env bash
# Installs the Debian packages QuibSCR needs, in tiers: what building and
# running the program needs (run), what making its Debian package adds
# (package), and what the tests, benchmarks and fuzzers add (test, the
# default). Only missing packages are installed, so running it again is cheap.
# Usage: scripts/setup-deps.sh [run|package|test]
set -euo pipefail

tier=${1:-test}
run=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-qpa-plugins
  libpng-dev zlib1g-dev libgif-dev libjpeg62-turbo-dev liblcms2-dev libspectrum-dev
  # the window's font where the desktop has none
  fonts-dejavu-core
)
package=(dpkg-dev)
test=(
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  clang libclang-rt-14-dev
  xvfb xauth x11-apps imagemagick xdotool hyperfine
  lintian desktop-file-utils shared-mime-info libxml2-utils man-db bash-completion
  librsvg2-bin
  # the tests load the tapes and snapshots the program writes into the Fuse emulator
  fuse-emulator-sdl fuse-emulator-utils opense-basic
)
case $tier in
  run) packages=("${run[@]}") ;;
  package) packages=("${run[@]}" "${package[@]}") ;;
  test) packages=("${run[@]}" "${package[@]}" "${test[@]}") ;;
  *) echo "usage: $0 [run|package|test]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
