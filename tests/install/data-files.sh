#!/usr/bin/env bash
# The files a desktop installation adds, checked by the desktop's own tools,
# and the README's statements of what the program reads and needs.
# Usage: data-files.sh desktop|mime|man|readme SOURCE_DATA_DIR BUILD_DATA_DIR PROGRAM
# The environment gives what cmake/ProgramFacts.cmake says: QUIB_PICTURE_MIME_TYPES
# (space-separated), QUIB_FORMATS_SPOKEN and QUIB_LIBRARIES_SPOKEN.
set -euo pipefail
what=$1 data=$2 built=$3 program=$4
source "$(dirname "$0")/runs.sh"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

case $what in
desktop)
    desktop-file-validate "$built/quibscr.desktop" >"$tmp/out" 2>&1 || true
    [ ! -s "$tmp/out" ] || { cat "$tmp/out" >&2; fail "desktop-file-validate complains"; }
    grep -qx 'Exec=quibscr --window-choices %F' "$built/quibscr.desktop" || fail "Exec line"
    for type in $QUIB_PICTURE_MIME_TYPES image/x-zx-spectrum-screen; do
        grep -q "^MimeType=\(.*;\)\?$type;" "$built/quibscr.desktop" || fail "MimeType lacks $type"
    done
    grep -qx "Comment=Convert $QUIB_FORMATS_SPOKEN pictures into ZX Spectrum .scr screens" "$built/quibscr.desktop" ||
        fail "Comment names other formats"
    ;;
readme)
    readme=$data/../README.md
    for statement in "QuibSCR turns $QUIB_FORMATS_SPOKEN pictures" \
        "The package's dependencies ($QUIB_LIBRARIES_SPOKEN)" \
        "offered in \"Open With\" for $QUIB_FORMATS_SPOKEN pictures"; do
        grep -qF "$statement" "$readme" || fail "README.md does not say: $statement"
    done
    ;;
mime)
    xmllint --noout "$data/quibscr-mime.xml"
    # The database built from our package alone knows screens by extension.
    mkdir -p "$tmp/mime/packages"
    cp "$data/quibscr-mime.xml" "$tmp/mime/packages/quibscr.xml"
    XDG_DATA_HOME="$tmp" XDG_DATA_DIRS="$tmp" update-mime-database "$tmp/mime" >"$tmp/out" 2>&1 || { cat "$tmp/out" >&2; fail "update-mime-database"; }
    [ ! -s "$tmp/out" ] || { cat "$tmp/out" >&2; fail "update-mime-database complains"; }
    grep -qx '50:image/x-zx-spectrum-screen:\*.scr' "$tmp/mime/globs2" || fail "no *.scr glob"
    grep -q 'image/x-zx-spectrum-screen' "$tmp/mime/types" || fail "type not registered"
    ;;
man)
    MANWIDTH=80 man --warnings -E UTF-8 -l "$built/quibscr.1" >"$tmp/page" 2>"$tmp/warnings"
    [ ! -s "$tmp/warnings" ] || { cat "$tmp/warnings" >&2; fail "the manual page renders with warnings"; }
    for section in NAME SYNOPSIS DESCRIPTION OPTIONS 'CONSOLE MODE' 'EXIT STATUS' FILES LIMITS EXAMPLES; do
        grep -qx "$section" "$tmp/page" || fail "the manual page has no $section section"
    done
    # Every long option the program knows is documented.
    for option in $(without_display "$program" --help | grep -o -- '--[a-z][a-z0-9-]*' | sort -u); do
        grep -q -- "^ *$option\b" "$tmp/page" || fail "the manual page does not document $option"
    done
    zcat "$built/quibscr.1.gz" | cmp - "$built/quibscr.1" || fail "the compressed page is stale"
    ;;
*)
    fail "unknown check $what"
    ;;
esac
echo "$what: ok"
