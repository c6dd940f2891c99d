#!/usr/bin/env bash
# The desktop entry, the AppStream metainfo and the hicolor icons as installed, by the validators
# that desktops and software centres trust. Either installs a build tree into a temporary folder
# (--install BUILD_DIR) or unpacks a package (--deb FILE), then checks the tree alike.
set -u
usage() { echo "usage: $0 --install BUILD_DIR | --deb FILE" >&2; exit 2; }
[[ $# -eq 2 ]] || usage
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export HOME=$tmp/home XDG_CACHE_HOME=$tmp/cache XDG_STATE_HOME=$tmp/state
case $1 in
  --install)  # a prefix unlike any default, so that a path written in too early shows, and with a
    # space, which the entry's Exec must quote
    root=$tmp/root prefix="/opt/mudfangs test"
    DESTDIR=$root cmake --install "$2" --prefix "$prefix" >"$tmp/install.log" 2>&1 \
      || { cat "$tmp/install.log"; exit 1; } ;;
  --deb)
    root=$tmp/root prefix=/usr
    dpkg-deb -x "$2" "$root" || exit 1 ;;
  *) usage ;;
esac
share=$root$prefix/share
id=invalid.fenlight.mudfangs
desktop=$share/applications/$id.desktop
metainfo=$share/metainfo/$id.metainfo.xml
failed=0
fail() { echo "$*"; failed=1; }

for file in "$desktop" "$metainfo"; do
  [[ -f $file ]] || { echo "not installed: ${file#"$root"}"; exit 1; }
done
desktop-file-validate "$desktop" || fail "desktop-file-validate refused the entry"
# The metainfo, and beside it the entry it launches, in the tree as a software centre reads it.
appstreamcli validate-tree --no-net "$root$prefix" || fail "appstreamcli refused the tree"

entry() { sed -n "s/^$1=//p" "$desktop"; }
game=$prefix/games/mudfangs
want=$game
[[ $game == *" "* ]] && want="\"$game\""
[[ $(entry Exec) == "$want" && -x $root$game ]] || fail "Exec=$(entry Exec) is not $want"
icon=$(entry Icon)
[[ -f $share/icons/hicolor/scalable/apps/$icon.svg ]] || fail "no scalable icon named $icon"
for size in 16 22 24 32 48 64 128 256 512; do
  png=$share/icons/hicolor/${size}x$size/apps/$icon.png
  file -b "$png" | grep -q "^PNG image data, $size x $size," \
    || fail "${png#"$root"}: $(file -b "$png")"
done

# The newest release the metainfo names is the changelog's newest entry, with its date.
changelog=$source_dir/packaging/changelog
version=$(sed -n '1s/^mudfangs (\([^)]*\)).*/\1/p' "$changelog")
date=$(date -u -d "$(sed -n '0,/^ -- /s/^ -- .*>  //p' "$changelog")" +%F)
[[ $(grep -m1 -o '<release [^>]*' "$metainfo") == "<release version=\"$version\" date=\"$date\"" ]] \
  || fail "the metainfo's newest release is not $version of $date"
exit $failed
