#!/usr/bin/env bash
# Runs quibscr with the given arguments. Without any: on a desktop, the
# window on its start screen; without a display, the sample pictures are
# converted into build/samples-out/.
set -euo pipefail
binary=$1
shift
[ $# -gt 0 ] && exec "$binary" "$@"

# A display the window can really be seen on: Qt's offscreen and minimal
# platforms draw nowhere.
case "${QT_QPA_PLATFORM:-}" in
  offscreen* | minimal*) display="" ;;
  *) display="${DISPLAY:-}${WAYLAND_DISPLAY:-}" ;;
esac
if [ -n "$display" ]; then
  echo "Starting the window: drop pictures on it, or click it to pick them"
  exec "$binary"
fi
out=build/samples-out
mkdir -p "$out"
echo "No display: converting samples/ into $out/"
exec "$binary" -o -a 'samples/*.*' "$out/"
