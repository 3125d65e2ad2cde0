#!/usr/bin/env bash
# Runs quibscr with the given arguments, or, without any, converts the
# sample pictures into build/samples-out/.
set -euo pipefail
binary=$1
shift
if [ $# -eq 0 ]; then
  out=build/samples-out
  mkdir -p "$out"
  echo "Converting samples/ into $out/"
  exec "$binary" -o -a 'samples/*.*' "$out/"
fi
exec "$binary" "$@"
