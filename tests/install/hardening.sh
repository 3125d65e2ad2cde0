#!/usr/bin/env bash
# The binaries carry Debian's hardening: full RELRO (read-only relocations,
# bound at start), the stack protector and fortified C library calls.
# Usage: hardening.sh BINARY...
set -euo pipefail
source "$(dirname "$0")/runs.sh"

for binary in "$@"; do
    readelf -lW "$binary" | grep -q GNU_RELRO || fail "$binary has no RELRO segment"
    readelf -dW "$binary" | grep -Eq 'FLAGS.*(BIND_NOW|NOW)' || fail "$binary is not bound at start (-z now)"
    symbols=$(nm -D --undefined-only "$binary")
    grep -q __stack_chk_fail <<<"$symbols" || fail "$binary is built without the stack protector"
    grep -Eq '__[a-z]+_chk@' <<<"$(grep -v __stack_chk_fail <<<"$symbols")" ||
        fail "$binary calls no fortified C library function (_FORTIFY_SOURCE)"
done
echo "hardened: $*"
