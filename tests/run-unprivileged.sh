#!/bin/sh
# Runs a test binary as an unprivileged user when started as root, so that
# tests of files one may not read or write really run (root may do
# anything). The binary is copied where that user can reach it.
# Usage: run-unprivileged.sh BINARY ARGS...
binary=$1
shift
[ "$(id -u)" = 0 ] || exec "$binary" "$@"
place=$(mktemp -d)
trap 'rm -rf "$place"' EXIT
chmod 755 "$place"
cp "$binary" "$place/"
cd "$place" && setpriv --reuid=65534 --regid=65534 --clear-groups "$place/$(basename "$binary")" "$@"
