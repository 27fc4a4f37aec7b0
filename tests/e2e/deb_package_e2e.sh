#!/usr/bin/env bash
# The Debian package as a machine's administrator and a user meet it: Debian's
# checker passes it, apt installs it with its dependencies, an ordinary user
# starts the window from the menu's command under a real X server, copies a
# line, closes it and finds the settings in their own folder, and apt's
# removal leaves nothing of it behind. Installing needs root: as anyone else
# the test is skipped (exit code 77).
#
#   deb_package_e2e.sh PACKAGE.deb
set -euo pipefail
. "$(dirname "$0")/x_session.sh"
. "$(dirname "$0")/window_steps.sh"
deb=$(realpath "$1")
[ "$(id -u)" -eq 0 ] || { echo "skipped: installing a package needs root"; exit 77; }
command -v apt-get >/dev/null || { echo "skipped: no apt-get"; exit 77; }
if dpkg-query -W -f='${Status}' korvalen 2>/dev/null | grep -q 'ok installed\|config-files'; then
  echo "skipped: korvalen is installed on this machine, and this test would remove it"
  exit 77
fi
user=korvalen-e2e
work=$(mktemp -d)
chmod 755 "$work"
pids=()
made_user=no
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq korvalen >/dev/null 2>&1 || true
  [ "$made_user" = yes ] && userdel -r "$user" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

step "lintian passes the package"
lintian --fail-on error,warning "$deb" || fail "lintian"

step "apt installs it"
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >"$work/apt.log" 2>&1 || fail "apt-get install: $(cat "$work/apt.log")"
dpkg -L korvalen | sort > "$work/files"
for path in /usr/bin/korvalen /usr/libexec/korvalen/korvalen-window /usr/share/korvalen/Settings.ini \
  /usr/share/korvalen/Data/ZCX5.bmp /usr/share/applications/org.example.korvalen.desktop \
  /usr/share/metainfo/org.example.korvalen.metainfo.xml /usr/share/icons/hicolor/scalable/apps/org.example.korvalen.svg \
  /usr/share/icons/hicolor/16x16/apps/org.example.korvalen.png /usr/share/icons/hicolor/128x128/apps/org.example.korvalen.png \
  /usr/share/man/man1/korvalen.1.gz; do
  [ -f "$path" ] || fail "$path is not installed"
done
[ "$(command -v korvalen)" = /usr/bin/korvalen ] || fail "korvalen is not on the PATH"

step "an ordinary user"
if ! id "$user" >/dev/null 2>&1; then
  useradd -m -s /bin/sh "$user"
  made_user=yes
fi
home=$(getent passwd "$user" | cut -d: -f6)
rm -rf "$home/.config/korvalen"
as_user() { runuser -u "$user" -- env -i HOME="$home" PATH=/usr/bin:/bin DISPLAY="${DISPLAY:-}" LANG=C.UTF-8 "$@"; }
[[ "$(as_user korvalen A)" =~ ^[0-9]+\ 0\ [A-Z0-9]+$ ]] || fail "console line: $(as_user korvalen A)"

step "X server and window manager"
start_x_session 1280x1024 main
setxkbmap -layout us

step "the user starts the menu entry's command, copies a line and closes with Alt+X"
command=$(sed -n 's/^Exec=//p' /usr/share/applications/org.example.korvalen.desktop)
as_user $command >"$work/korvalen.log" 2>&1 &
program=$!
pids+=("$program")
window=$(timeout 60 xdotool search --sync --onlyvisible --class '^Korvalen$' | head -n 1) || fail "no window: $(cat "$work/korvalen.log")"
sleep 0.5
xdotool windowactivate --sync "$window"
sleep 0.3
xdotool key End
sleep 0.3
copied "0 0 ZCX5" "clipboard holds"
xdotool key alt+x
ended "Alt+X"
settings=$home/.config/korvalen/Settings.ini
[ -f "$settings" ] || fail "no $settings"
[ "$(stat -c %U "$settings")" = "$user" ] || fail "$settings belongs to $(stat -c %U "$settings")"
tr -d '\r' < "$settings" | grep -qx LastModel=64 || fail "the model was not saved: $(cat "$settings")"

step "apt removes it, and nothing of it is left"
DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq korvalen >"$work/apt.log" 2>&1 || fail "apt-get remove: $(cat "$work/apt.log")"
state=$(dpkg-query -W -f='${db:Status-Abbrev}' korvalen 2>/dev/null || true)
[[ -z "$state" || "$state" == un* ]] || fail "dpkg still holds korvalen as '$state'"
while read -r path; do
  [ -f "$path" ] && fail "$path is left after the removal"
done < "$work/files"
for folder in /usr/libexec/korvalen /usr/share/korvalen /usr/share/doc/korvalen; do
  [ -e "$folder" ] && fail "$folder is left after the removal"
done
echo "1 passed, 0 failed"
