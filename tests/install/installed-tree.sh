#!/usr/bin/env bash
# cmake --install into a temporary prefix: the files land in their places,
# and the installed program works there and again after the whole tree is
# moved to another prefix.
# Usage: installed-tree.sh BUILD_DIR BUILT_PROGRAM PICTURE
set -euo pipefail
build=$1 built=$2 picture=$3
source "$(dirname "$0")/runs.sh"

tmp=$(realpath "$(mktemp -d)")
trap 'rm -rf "$tmp"' EXIT

"${CMAKE:-cmake}" --install "$build" --prefix "$tmp/first/usr" >/dev/null
prefix="$tmp/first/usr"
module=$(cd "$prefix" && find . -name libquibscr-window.so)
for file in bin/quibscr "$module" share/applications/quibscr.desktop share/mime/packages/quibscr.xml \
    share/icons/hicolor/scalable/apps/quibscr.svg share/icons/hicolor/48x48/apps/quibscr.png \
    share/man/man1/quibscr.1.gz share/bash-completion/completions/quibscr; do
    [ -f "$prefix/$file" ] || fail "cmake --install left out $file"
done
[[ $module == ./lib*/quibscr/libquibscr-window.so ]] || fail "window module installed at $module"
exported=$(nm -D --defined-only "$prefix/$module" | awk '$2 ~ /^[TDBVWiu]$/ && $3 != "_edata" && $3 != "_end" && $3 != "__bss_start" {print $3}')
[ "$exported" = QuibscrRunWindow ] || fail "the window module exports more than its entry point: $(echo $exported | head -c 300)"

without_display "$built" -a -o "$picture" "$tmp/reference.scr" 2>/dev/null
[ "$(stat -c %s "$tmp/reference.scr")" = 6912 ] || fail "the built program wrote no screen"

check_installed "$prefix/bin/quibscr" "$prefix" "$picture" "$tmp/reference.scr" "$tmp/work1"

mkdir -p "$tmp/elsewhere/deeper"
mv "$tmp/first/usr" "$tmp/elsewhere/deeper/opt"
check_installed "$tmp/elsewhere/deeper/opt/bin/quibscr" "$tmp/elsewhere/deeper/opt" "$picture" \
    "$tmp/reference.scr" "$tmp/work2"
echo "installed tree works in place and moved"
