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

step "Qt's Wayland plugin is recommended, for a Wayland desktop without X11"
dpkg-deb -f "$deb" Recommends | tr ',' '\n' | grep -qx ' *qt6-wayland' ||
  fail "qt6-wayland is not recommended: $(dpkg-deb -f "$deb" Recommends)"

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

step "the menu entry in English with its Russian texts beside it"
entry=/usr/share/applications/org.example.korvalen.desktop
for key in Name GenericName Comment; do
  LC_ALL=C grep -q "^$key=[ -~]*\$" "$entry" && grep -q "^$key\\[ru\\]=." "$entry" ||
    fail "$key is not English with a Russian translation: $(grep "^$key" "$entry")"
done
grep -q '<summary xml:lang="ru">' /usr/share/metainfo/org.example.korvalen.metainfo.xml || fail "no Russian summary"

step "a display that cannot be opened: one line on standard error, exit code 1"
for display in "DISPLAY=:199" "WAYLAND_DISPLAY=korvalen-e2e-none"; do
  status=0
  env -i PATH=/usr/bin:/bin HOME="$work" "$display" korvalen >"$work/out" 2>"$work/err" || status=$?
  [ "$status" -eq 1 ] || fail "$display: exit code $status: $(cat "$work/err")"
  [ "$(wc -l <"$work/err")" -eq 1 ] || fail "$display: not one line: $(cat "$work/err")"
  grep -q '^korvalen: cannot open the window: ' "$work/err" || fail "$display: $(cat "$work/err")"
done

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
# The middle button pastes it too, while the window is open.
[ "$(xclip -o -selection primary)" = "0 0 ZCX5" ] || fail "primary selection holds '$(xclip -o -selection primary)'"
xdotool key alt+x
ended "Alt+X"
settings=$home/.config/korvalen/Settings.ini
[ -f "$settings" ] || fail "no $settings"
[ "$(stat -c %U "$settings")" = "$user" ] || fail "$settings belongs to $(stat -c %U "$settings")"
tr -d '\r' < "$settings" | grep -qx LastModel=64 || fail "the model was not saved: $(cat "$settings")"

step "without HOME: the settings go to the home the password file gives, never the package's own folder"
shipped=$(md5sum </usr/share/korvalen/Settings.ini)
without_home() {
  # $1: runuser's arguments, or none for root
  "$@" env -i PATH=/usr/bin:/bin DISPLAY="$DISPLAY" LANG=C.UTF-8 korvalen >"$work/korvalen.log" 2>&1 &
  program=$!
  pids+=("$program")
  window=$(timeout 60 xdotool search --sync --onlyvisible --class '^Korvalen$' | head -n 1) ||
    fail "no window without HOME: $(cat "$work/korvalen.log")"
  sleep 0.5
  xdotool windowactivate --sync "$window"
  sleep 0.3
  xdotool key Home
  sleep 0.3
  xdotool key alt+x
  ended "Alt+X without HOME"
}
without_home runuser -u "$user" --
tr -d '\r' <"$settings" | grep -qx LastModel=1 || fail "the user's settings without HOME: $(cat "$settings")"
# Root too (as env -i and some service wrappers start it), where root has no
# settings of its own yet to be spoilt.
if [ ! -e /root/.config/korvalen ]; then
  root_folder_made=yes
  [ -e /root/.config ] && root_folder_made=no
  without_home
  tr -d '\r' </root/.config/korvalen/Settings.ini | grep -qx LastModel=1 ||
    fail "root's settings without HOME: $(cat /root/.config/korvalen/Settings.ini)"
  if [ "$root_folder_made" = yes ]; then rm -rf /root/.config; else rm -rf /root/.config/korvalen; fi
fi
[ "$(md5sum </usr/share/korvalen/Settings.ini)" = "$shipped" ] || fail "the package's own Settings.ini was written"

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
