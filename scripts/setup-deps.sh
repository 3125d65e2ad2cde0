#!/usr/bin/env bash
# Installs the Debian packages QuibSCR needs to build, test, benchmark and fuzz.
# Only missing packages are installed, so running it again is cheap.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-qpa-plugins
  libpng-dev zlib1g-dev libgif-dev libjpeg62-turbo-dev libspectrum-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev liblcms2-dev
  clang libclang-rt-14-dev
  fonts-dejavu-core
  xvfb xauth x11-apps imagemagick xdotool hyperfine
  dpkg-dev lintian desktop-file-utils shared-mime-info libxml2-utils man-db bash-completion
  librsvg2-bin
  # the tests load the tapes and snapshots the program writes into the Fuse emulator
  fuse-emulator-sdl fuse-emulator-utils opense-basic
)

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
