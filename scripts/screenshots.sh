#!/usr/bin/env bash
# Takes the documentation screenshots from the real program on a private
# X server: the start screen, the background dialog of a two-picture batch
# and the overwrite dialog of the same batch once its outputs exist.
#
#   scripts/screenshots.sh [path/to/quibscr]      (default: build/src/quibscr)
#
# Needs Xvfb, xdotool and ImageMagick (import, /usr/bin/convert).
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
program="$(realpath "${1:-$root/build/src/quibscr}")"
docs="$root/docs"
display=":87"
source "$root/scripts/xvfb-session.sh"

# Two small, colourful pictures for the batch.
/usr/bin/convert rose: -resize '256x192!' "$work/rose.bmp"
/usr/bin/convert rose: -flop -resize '200x150!' "$work/flopped.png"

# Lets the window finish painting, then saves it.
shoot() {
    sleep 0.5
    import -window "$1" "$2"
    echo "wrote $2 ($(identify -format '%wx%h' "$2"))"
}

start_program
window=$(wait_for_window "Quib.SCR")
shoot "$window" "$docs/main-window.png"
stop_program

start_program rose.bmp flopped.png
window=$(wait_for_window "Main background color")
shoot "$window" "$docs/background-dialog.png"
stop_program

: >"$work/rose.scr"
: >"$work/flopped.scr"
start_program -w rose.bmp flopped.png
window=$(wait_for_window "Output file exists")
shoot "$window" "$docs/overwrite-dialog.png"
stop_program
