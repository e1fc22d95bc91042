#!/usr/bin/env bash
# The game as a player gets it: installed into a temporary DESTDIR, run from another folder with
# no OKEY_ASSETS, its desktop files checked by the desktop's own validators, and packaged as a
# Debian package whose control data names the libraries and the font it needs.
# Usage: install_test.sh BUILD_DIR APP_ID VERSION
set -euo pipefail
build=$1 app_id=$2 version=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
root=$tmp/root
fail() { echo "FAIL: $*" >&2; exit 1; }
step() { echo "== $*"; }

step "install into DESTDIR"
DESTDIR=$root cmake --install "$build" --prefix /usr >"$tmp/install.log"
for f in usr/bin/okey101 usr/bin/okey101-tool usr/share/okey101/settings.json \
         usr/share/okey101/Localization/en-US.json usr/share/okey101/Localization/tr-TR.json \
         "usr/share/applications/$app_id.desktop" "usr/share/metainfo/$app_id.metainfo.xml" \
         usr/share/man/man6/okey101.6 usr/share/man/man6/okey101-tool.6; do
  [[ -f $root/$f ]] || fail "$f is not installed"
done

step "both programs print the version"
for p in okey101 okey101-tool; do
  out=$("$root/usr/bin/$p" --version)
  [[ $out == "$p $version"* ]] || fail "$p --version printed '$out'"
done

step "the installed game runs from another folder on the installed assets"
mkdir -p "$tmp/elsewhere" "$tmp/data-installed" "$tmp/data-build"
args=(--headless --scene game --seed 7 --frames 60 --screenshot shot.png)
(cd "$tmp/elsewhere" && env -u OKEY_ASSETS "$root/usr/bin/okey101" "${args[@]}" --data-dir "$tmp/data-installed") \
  2>"$tmp/game.log" || { cat "$tmp/game.log"; fail "the installed game exited with $?"; }
grep -q "assets from $root/usr/share/okey101\$" "$tmp/game.log" ||
  { grep -i assets "$tmp/game.log"; fail "the installed game did not read the installed assets"; }
shot=$tmp/elsewhere/shot.png
[[ $(identify -format '%m %w %h' "$shot") == "PNG 1280 720" ]] || fail "screenshot is not a 1280x720 PNG"
# Not one flat colour: the table, the tiles and the texts are drawn.
spread=$(convert "$shot" -colorspace Gray -format '%[fx:standard_deviation>0.05]' info:)
[[ $spread == 1 ]] || fail "the screenshot is nearly uniform"
# The same game from the build tree (source assets) draws the same frame.
(cd "$tmp" && env -u OKEY_ASSETS "$build/okey101" "${args[@]/shot.png/build-shot.png}" --data-dir "$tmp/data-build") 2>/dev/null
cmp -s "$shot" "$tmp/build-shot.png" || fail "the installed game drew another frame than the build tree's"

step "icons at the hicolor sizes"
for size in 48 128 256; do
  icon=$root/usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png
  [[ -f $icon ]] || fail "no $size px icon"
  [[ $(identify -format '%m %w %h' "$icon") == "PNG $size $size" ]] || fail "$icon is not a $size px PNG"
done

step "desktop entry and metainfo pass their validators"
desktop-file-validate "$root/usr/share/applications/$app_id.desktop"
appstreamcli validate --no-net --pedantic "$root/usr/share/metainfo/$app_id.metainfo.xml"
grep -q "<release version=\"$version\"" "$root/usr/share/metainfo/$app_id.metainfo.xml" ||
  fail "the metainfo has no release entry for $version"

step "man pages name every option of the game"
man_text=$(sed 's/\\-/-/g' "$root/usr/share/man/man6/okey101.6")
options=$("$root/usr/bin/okey101" --help | grep -o -- '--[a-z][a-z-]*' | sort -u)
[[ $options == *--seed* ]] || fail "could not read the options from okey101 --help"
for opt in $options; do
  grep -q -- "$opt" <<<"$man_text" || fail "okey101.6 does not describe $opt"
done
tool_text=$(sed 's/\\-/-/g' "$root/usr/share/man/man6/okey101-tool.6")
commands=$("$root/usr/bin/okey101-tool" --help 2>&1 | sed -n 's/^  \([a-z-]*\) .*/\1/p')
[[ $commands == *simulate* ]] || fail "could not read the commands from okey101-tool --help"
for cmd in $commands; do
  grep -q "^\.BI\? *\"\?$cmd" <<<"$tool_text" || fail "okey101-tool.6 does not describe the $cmd command"
done
if command -v groff >/dev/null; then
  for page in okey101 okey101-tool; do
    warnings=$(groff -man -ww -z "$root/usr/share/man/man6/$page.6" 2>&1)
    [[ -z $warnings ]] || fail "$page.6: $warnings"
  done
fi

step "Debian package"
(cd "$tmp" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/pkg" >"$tmp/cpack.log") ||
  { cat "$tmp/cpack.log"; fail "cpack failed"; }
deb=$(ls "$tmp"/pkg/okey101_*.deb)
info=$(dpkg-deb --info "$deb")
depends=$(sed -n 's/^ Depends: //p' <<<"$info")
echo "Depends: $depends"
for dep in libsdl2-2.0-0 libsdl2-ttf-2.0-0 'libicu[0-9]' \
           'libssl[0-9]' 'libcurl[0-9]' fonts-dejavu-core; do
  grep -Eq "(^|, )$dep" <<<"$depends" || fail "the package does not depend on $dep"
done
contents=$(dpkg-deb --contents "$deb")
for f in ./usr/bin/okey101 ./usr/share/okey101/settings.json "./usr/share/applications/$app_id.desktop" \
         "./usr/share/icons/hicolor/256x256/apps/$app_id.png"; do
  grep -q " $f\$" <<<"$contents" || fail "the package does not hold $f"
done
echo "install test passed"
