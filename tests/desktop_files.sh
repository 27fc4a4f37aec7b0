#!/usr/bin/env bash
# The menu entry, the metainfo, the manual page and the icons, as Debian's own
# tools check them, and what they promise kept true: the window class the
# entry names, and the icon's sizes.
#
#   desktop_files.sh SOURCE_DIR ICON_THEME_DIR
set -euo pipefail
source=$1
icons=$2
id=org.example.korvalen
fail() { echo "FAIL: $*" >&2; exit 1; }

desktop-file-validate "$source/linux/$id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$source/linux/$id.metainfo.xml" || fail "appstreamcli validate"
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$source/linux/korvalen.1" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "man --warnings: $warnings"

# The version is the project's (CMakeLists.txt); these files write it out.
. "$source/tools/release-env"
version=$(korvalen_version "$source") || fail "no project version in CMakeLists.txt"
grep -q "\"Korvalen $version\"" "$source/linux/korvalen.1" || fail "the manual page's version is not $version"
grep -q "<release version=\"$version\"" "$source/linux/$id.metainfo.xml" || fail "the metainfo's release is not $version"
grep -q "name=\"Korvalen\" version=\"$version.0\"" "$source/ui/win32/korvalen.manifest" ||
  fail "the Windows manifest's version is not $version.0"

# A menu in any language shows a text its user reads: English by default,
# Russian beside it.
for key in Name GenericName Comment; do
  value=$(sed -n "s/^$key=//p" "$source/linux/$id.desktop")
  [ -n "$value" ] && LC_ALL=C grep -q '^[ -~]*$' <<<"$value" || fail "$key is not in English: '$value'"
  grep -q "^$key\[ru\]=." "$source/linux/$id.desktop" || fail "no $key[ru]"
done
LC_ALL=C grep -q '^Comment\[ru\]=.*[^ -~]' "$source/linux/$id.desktop" || fail "Comment[ru] is not Russian"
summaries=$(grep -c '<summary' "$source/linux/$id.metainfo.xml")
LC_ALL=C grep -q '<summary xml:lang="ru">.*[^ -~]' "$source/linux/$id.metainfo.xml" && [ "$summaries" -eq 2 ] &&
  grep -q '<summary>[ -~]*</summary>' "$source/linux/$id.metainfo.xml" || fail "the metainfo's summary is not English with Russian beside it"
[ "$(grep -c '<p>' "$source/linux/$id.metainfo.xml")" -eq "$(grep -c '<p xml:lang="ru">' "$source/linux/$id.metainfo.xml")" ] ||
  fail "not every paragraph of the description has its Russian text"

# Qt names the window's class after the application: the window sets "Korvalen".
grep -qx 'StartupWMClass=Korvalen' "$source/linux/$id.desktop" || fail "StartupWMClass is not Korvalen"
grep -q "setApplicationName(QStringLiteral(\"Korvalen\"))" "$source/ui/qt/window_entry.cpp" ||
  fail "the window no longer names its class Korvalen"
grep -qx "Icon=$id" "$source/linux/$id.desktop" || fail "the entry's icon is not $id"

for side in 16 32 48 64 128; do
  size=$(identify -format '%wx%h' "$icons/${side}x${side}/apps/$id.png") || fail "no ${side} px icon"
  [ "$size" = "${side}x${side}" ] || fail "the ${side} px icon is $size"
done
# The vector icon draws what the 48 px one shows: compare their pixels. Edge
# smoothing and the 256 colours differ; another drawing differs by 0.4 and more.
rendered=$(mktemp --suffix=.png)
trap 'rm -f "$rendered"' EXIT
convert -background none "$icons/scalable/apps/$id.svg" -resize 48x48 "$rendered" || fail "the SVG does not render"
# compare's exit code says only whether the images differ at all.
difference=$( (compare -metric RMSE "$rendered" "$icons/48x48/apps/$id.png" null: 2>&1 || true) | sed 's/.*(\(.*\))/\1/')
awk -v d="$difference" 'BEGIN { exit !(d < 0.2) }' || fail "the SVG differs from the 48 px icon by $difference"
echo "desktop files valid"
