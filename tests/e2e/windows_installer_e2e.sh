#!/usr/bin/env bash
# The Windows installer under Wine, as a user and an administrator meet it, in
# a fresh Wine prefix: a silent install for the current user and one for all
# users, each checked for its files, its Start-menu shortcut and its uninstall
# entry; the installed program's console line; the window started from the
# installed folder and closed with Alt+X, its settings in %APPDATA%\Korvalen;
# a higher version installed over it, keeping them and one entry; and the
# uninstaller, after which only that settings file is left.
#
#   windows_installer_e2e.sh WINDOWS_FOLDER
# WINDOWS_FOLDER is what tools/build-windows made, its installer beside it.
set -euo pipefail
. "$(dirname "$0")/x_session.sh"
. "$(dirname "$0")/window_steps.sh"
. "$(dirname "$0")/wine_session.sh"
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
built=$(cd "$1" && pwd)
installers=("$(dirname "$built")"/Korvalen-*-setup.exe)
[ ${#installers[@]} -eq 1 ] && [ -f "${installers[0]}" ] || fail "no single installer beside $built"
installer=${installers[0]}
version=$(basename "$installer" | sed 's/^Korvalen-\(.*\)-setup\.exe$/\1/')
higher=${version%.*}.$((${version##*.} + 1))

# The window's title as the build makes it: the name and the project's
# version's first two numbers.
. "$source_dir/tools/release-env"
shown=$(korvalen_version "$source_dir") || fail "no version in CMakeLists.txt"
shown=${shown%.*}
window_title="^Korvalen ${shown//./\\.}\$"

run_program() { exec wine "$windows_folder\\korvalen.exe" "$@"; }
settings_text() { iconv -f CP1251 -t UTF-8 "$1" | tr -d '\r'; }
before_cleanup() { [ -n "${WINEPREFIX:-}" ] && wineserver -k 2>/dev/null || true; }
work=$(mktemp -d)
pids=()
mounts=()
trap window_test_cleanup EXIT

step "an installer of a higher version, $higher"
KORVALEN_VERSION=$higher "$source_dir/tools/build-installer" "$built" "$work/Korvalen-$higher-setup.exe" >/dev/null
higher_installer=$work/Korvalen-$higher-setup.exe

step "X server and window manager"
start_x_session 1024x768 installer
setxkbmap -layout us

step "a fresh Wine prefix"
start_wine_prefix
appdata=$(realpath "$(winepath -u "$(windows_variable APPDATA)")")
user_settings=$appdata/Korvalen/Settings.ini
drive_c=$(realpath "$WINEPREFIX/drive_c")
drive_listing() { (cd "$drive_c" && find . | LC_ALL=C sort); }
drive_listing >"$work/before.txt"
uninstall_key='Software\Microsoft\Windows\CurrentVersion\Uninstall'

# reg_value ROOT NAME: the value of the entry's NAME, as reg prints it.
reg_value() {
  wine reg query "$1\\$uninstall_key\\Korvalen" /v "$2" 2>/dev/null | tr -d '\r' |
    sed -n "s/^ *$2 *REG_[A-Z]* *//p"
}
# The uninstall entries in both roots that name Korvalen, whatever their
# key, one line each.
entries() {
  local root
  for root in HKCU HKLM; do
    wine reg query "$root\\$uninstall_key" /s 2>/dev/null | tr -d '\r' |
      grep -E '^HKEY|^ +DisplayName +REG_SZ' | grep -B1 -i 'DisplayName.*Korvalen' | grep '^HKEY' || true
  done
}

# installed SCOPE_ROOT WINDOWS_DIR START_MENU VERSION: the files, the shortcut
# and the single entry of an install.
installed() {
  local root=$1 windir=$2 start_menu=$3 expected_version=$4 name size
  windows_folder=$windir
  folder=$(winepath -u "$windir")
  folder=${folder%/}
  [ -d "$folder" ] || fail "no installed folder $folder"
  # The folder as built, plus what the installer adds.
  diff <(cd "$built" && find . | LC_ALL=C sort) \
    <(cd "$folder" && find . ! -name Installed.txt ! -name Uninstall.exe | LC_ALL=C sort) >/dev/null ||
    fail "the installed files differ from the folder's: $(diff <(cd "$built" && find . | sort) <(cd "$folder" && find . | sort))"
  cmp -s "$built/korvalen.exe" "$folder/korvalen.exe" || fail "korvalen.exe differs from the built one"
  [ -f "$folder/Installed.txt" ] && [ -f "$folder/Uninstall.exe" ] || fail "no marker or uninstaller in $folder"
  [ -f "$start_menu/Korvalen.lnk" ] || fail "no shortcut in $start_menu: $(ls "$start_menu")"
  strings -el "$start_menu/Korvalen.lnk" | grep -qiF "$windir\\korvalen.exe" ||
    fail "the shortcut does not start $windir\\korvalen.exe: $(strings -el "$start_menu/Korvalen.lnk")"
  for name in DisplayName:Korvalen DisplayVersion:"$expected_version" Publisher:'Korvalen contributors' \
    DisplayIcon:"$windir\\korvalen.exe,0" InstallLocation:"$windir" \
    UninstallString:"\"$windir\\Uninstall.exe\"" QuietUninstallString:"\"$windir\\Uninstall.exe\" /S" \
    NoModify:0x1 NoRepair:0x1; do
    [ "$(reg_value "$root" "${name%%:*}")" = "${name#*:}" ] ||
      fail "${name%%:*} is '$(reg_value "$root" "${name%%:*}")', not '${name#*:}'"
  done
  size=$(reg_value "$root" EstimatedSize)
  [ -n "$size" ] && [ $((size)) -ge $(($(du -sk "$built" | cut -f1) / 2)) ] || fail "EstimatedSize is '$size'"
  [ "$(entries | wc -l)" -eq 1 ] || fail "not one uninstall entry: $(entries)"
}

# used: the console line and the window of the installed program; the
# window's settings go to %APPDATA%\Korvalen, the folder's stay as built.
used() {
  local line settings
  line=$(console_line) || fail "korvalen.exe A failed"
  [[ "$line" =~ ^[0-9]+\ 0\ [A-Z0-9]+$ ]] || fail "the console line: '$line'"
  start
  xdotool key End
  sleep 0.3
  close "in the installed folder"
  settings=$(settings_text "$user_settings") || fail "no $user_settings"
  grep -qx LastModel=64 <<<"$settings" || fail "the window's choice is not in $user_settings: $settings"
  cmp -s "$built/Settings.ini" "$folder/Settings.ini" || fail "the installed folder's Settings.ini was written"
}

# uninstalled ROOT START_MENU: the entry's quiet command removes it all.
uninstalled() {
  local root=$1 start_menu=$2 quiet exe
  quiet=$(reg_value "$root" QuietUninstallString)
  exe=$(sed -n 's/^"\(.*\)" \/S$/\1/p' <<<"$quiet")
  [ -n "$exe" ] || fail "QuietUninstallString '$quiet'"
  wine "$exe" /S || fail "the uninstaller failed"
  # It goes on from a copy of itself in the temporary folder, the entry
  # removed last.
  for _ in $(seq 120); do [ -e "$folder" ] || break; sleep 0.5; done
  [ ! -e "$folder" ] || fail "the installed folder is still there: $(cd "$folder" && find .)"
  [ ! -e "$start_menu/Korvalen.lnk" ] || fail "the shortcut is still there"
  for _ in $(seq 20); do [ -z "$(entries)" ] && break; sleep 0.5; done
  [ -z "$(entries)" ] || fail "the uninstall entry is still there: $(entries)"
}

start_menu_user=$appdata/Microsoft/Windows/Start\ Menu/Programs
start_menu_all=$(winepath -u "$(windows_variable ProgramData)")/Microsoft/Windows/Start\ Menu/Programs
user_dir="$(windows_variable LOCALAPPDATA)\\Programs\\Korvalen"
all_dir="$(windows_variable ProgramFiles)\\Korvalen"

step "installed silently for the current user"
wine "$installer" /S /CurrentUser || fail "the installer failed"
installed HKCU "$user_dir" "$start_menu_user" "$version"
[ -z "$(reg_value HKLM DisplayName)" ] || fail "an entry for all users"

step "the installed program: its line, and its window's settings in %APPDATA%"
used

step "version $higher over it, for the current user without asking: the settings kept, one entry"
cp "$user_settings" "$work/settings-before"
wine "$higher_installer" /S || fail "the upgrade failed"
installed HKCU "$user_dir" "$start_menu_user" "$higher"
cmp -s "$work/settings-before" "$user_settings" || fail "the upgrade changed $user_settings"

step "its quiet uninstall"
uninstalled HKCU "$start_menu_user"

step "installed silently for all users"
rm -r "$appdata/Korvalen"
wine "$installer" /S /AllUsers || fail "the installer failed"
installed HKLM "$all_dir" "$start_menu_all" "$version"
[ -z "$(reg_value HKCU DisplayName)" ] || fail "an entry for the current user"
used

step "version $higher over it, for all users as installed: one entry"
wine "$higher_installer" /S || fail "the upgrade failed"
installed HKLM "$all_dir" "$start_menu_all" "$higher"

step "its quiet uninstall; the user's settings, and nothing else, left behind"
uninstalled HKLM "$start_menu_all"
[ -f "$user_settings" ] || fail "the uninstaller removed $user_settings"
# The uninstaller's copy of itself in %TEMP%, and its folder, are deleted at
# the next start of Windows: the session ended, and a restart as Wine does it.
timeout 60 wineserver -w || fail "Wine's processes did not end"
wineboot -r >/dev/null 2>&1
diff "$work/before.txt" <(drive_listing) >"$work/left.txt" || true
expected_left=$(printf '> ./%s\n' "${appdata#"$drive_c"/}/Korvalen" "${user_settings#"$drive_c"/}")
[ "$(grep '^[<>]' "$work/left.txt")" = "$expected_left" ] ||
  fail "the prefix differs by more than the settings: $(cat "$work/left.txt")"
echo "1 passed, 0 failed"
