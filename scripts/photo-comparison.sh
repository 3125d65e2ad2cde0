#!/usr/bin/env bash
# Makes the README's comparison of the two conversions on a photograph: the
# photograph, its exact screen and its photo quality screen, side by side.
# The screens are converted and exported as PNG by quibscr itself;
# ImageMagick only puts the three pictures in a row.
# Usage: scripts/photo-comparison.sh PROGRAM PHOTO OUTPUT.png
set -euo pipefail
program=$1 photo=$2 output=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

cp "$photo" "$tmp/photo.png"
"$program" --console -ao "$tmp/photo.png" "$tmp/exact.scr"
"$program" --console --quality -ao "$tmp/photo.png" "$tmp/quality.scr"
"$program" --png -o "$tmp/exact.scr" "$tmp/exact.png"
"$program" --png -o "$tmp/quality.scr" "$tmp/quality.png"
/usr/bin/convert "$tmp/photo.png" "$tmp/exact.png" "$tmp/quality.png" +append -strip "$output"
echo "$output"
