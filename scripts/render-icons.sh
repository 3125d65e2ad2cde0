#!/usr/bin/env bash
# Renders the PNG sizes of the icon from data/icons/quibscr.svg; run it after
# changing the SVG and commit the results. Needs rsvg-convert (librsvg2-bin).
set -euo pipefail
icons="$(cd "$(dirname "$0")/../data/icons" && pwd)"
for size in 16 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" "$icons/quibscr.svg" -o "$icons/quibscr-$size.png"
done
