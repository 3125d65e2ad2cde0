#!/usr/bin/env bash
# Takes the documentation screenshots from the real program on a private
# X server: the start screen under the menu bar, the background dialog of a
# two-picture batch, the overwrite dialog of the same batch once its outputs
# exist, a picture in the Side by side view, and the Adjustments panel
# beside the window with the brightness raised.
#
#   scripts/screenshots.sh [path/to/quibscr]      (default: build/src/quibscr)
#
# The X server is :87, or the display number in QUIB_SCREENSHOT_DISPLAY.
#
# Needs Xvfb, xdotool and ImageMagick (import, /usr/bin/convert).
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
program="$(realpath "${1:-$root/build/src/quibscr}")"
docs="$root/docs"
display="${QUIB_SCREENSHOT_DISPLAY:-:87}"
# Room for the Side by side view at the usual zoom (x2): the window shrinks
# its zoom to fit a smaller screen, and widens to the right from its centred
# place.
screen_size="1600x1200"
source "$root/scripts/xvfb-session.sh"
# The views and choices are remembered between runs: keep these apart.
export XDG_CONFIG_HOME="$work/config"

# Two small, colourful pictures for the batch.
/usr/bin/convert rose: -resize '256x192!' "$work/rose.bmp"
/usr/bin/convert rose: -flop -resize '200x150!' "$work/flopped.png"
cp "$root/samples/plasma.png" "$work/"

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

# A picture picked in the file picker and converted on the proposed
# background, as a user would open one.
start_program
window=$(wait_for_window "Quib.SCR")
xdotool windowfocus --sync "$window" key ctrl+o
wait_for_window "Open picture" >/dev/null
sleep 0.5
xdotool type --delay 20 "$work/plasma.png"
xdotool key Return
wait_for_window "Main background color" >/dev/null
sleep 0.3
xdotool key Return
wait_for_window "Quib.SCR - plasma.png" >/dev/null

xdotool windowfocus --sync "$window" key ctrl+4
shoot "$window" "$docs/side-by-side.png"

# Back to the Screen view, then Conversion > Adjustments... by their
# mnemonics, as a keyboard user opens it.
xdotool windowfocus --sync "$window" key ctrl+2
sleep 0.5
xdotool key alt+c
sleep 0.5
xdotool key j
panel=$(wait_for_window "Adjustments")
# It opens beside the window with the keyboard on its first slider,
# Brightness: one page step up.
sleep 0.5
xdotool key Page_Up
sleep 0.5
import -window "$window" "$work/window.png"
import -window "$panel" "$work/panel.png"
# The two where they stand on the screen, on white rather than the bare
# screen.
eval "$(xdotool getwindowgeometry --shell "$window")"
wx=$X wy=$Y ww=$WIDTH wh=$HEIGHT
eval "$(xdotool getwindowgeometry --shell "$panel")"
px=$X py=$Y pw=$WIDTH ph=$HEIGHT
left=$((wx < px ? wx : px)) top=$((wy < py ? wy : py))
right=$((wx + ww > px + pw ? wx + ww : px + pw)) bottom=$((wy + wh > py + ph ? wy + wh : py + ph))
/usr/bin/convert -size "$((right - left))x$((bottom - top))" xc:white \
    "$work/window.png" -geometry "+$((wx - left))+$((wy - top))" -composite \
    "$work/panel.png" -geometry "+$((px - left))+$((py - top))" -composite "$docs/adjustments.png"
echo "wrote $docs/adjustments.png ($(identify -format '%wx%h' "$docs/adjustments.png"))"
stop_program
