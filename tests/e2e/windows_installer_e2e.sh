#!/usr/bin/env bash
# The Windows installer under Wine, as users and administrators meet it on the
# machines they have: a table of cases, each in a fresh Wine prefix (a copy of
# one booted here, made with its wine server stopped, as booting one costs
# far more). Wine refuses to overwrite or delete a running program's file as
# Windows does, so the cases with Korvalen running are what Windows users get.
#
#   windows_installer_e2e.sh WINDOWS_FOLDER [CASE...]
# WINDOWS_FOLDER is what tools/build-windows made, its installer beside it;
# CASE names run only those cases.
set -euo pipefail
# The pages in English, the command line's Cyrillic folder names in UTF-8.
export LC_ALL=C.UTF-8
. "$(dirname "$0")/x_session.sh"
. "$(dirname "$0")/window_steps.sh"
. "$(dirname "$0")/wine_session.sh"
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
built=$(cd "$1" && pwd)
shift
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

step "a Wine prefix booted once, copied for each case"
start_wine_prefix
appdata_win=$(windows_variable APPDATA)
user_dir="$(windows_variable LOCALAPPDATA)\\Programs\\Korvalen"
all_dir="$(windows_variable ProgramFiles)\\Korvalen"
programdata_win=$(windows_variable ProgramData)
# The installers in the prefix, started by cmd as from a Windows command
# line: given by wine a Unix argument with a blank, it quotes it, and /D=
# is read only unquoted.
mkdir -p "$work/wine/drive_c/setup"
cp "$installer" "$higher_installer" "$work/wine/drive_c/setup/"
installer='C:\setup\'$(basename "$installer")
higher_installer='C:\setup\'$(basename "$higher_installer")
timeout 60 wineserver -w || fail "Wine's processes did not end"
mv "$work/wine" "$work/wine-booted"

# unix_path WINDOWS_PATH: the file in the current prefix (drive C only).
unix_path() {
  local rest=${1#[Cc]:}
  rest=${rest//\\//}
  printf '%s' "$WINEPREFIX/drive_c${rest%/}"
}
# fresh_prefix: the booted prefix, as new, in place of the last case's.
fresh_prefix() {
  wineserver -k 2>/dev/null || true
  timeout 60 wineserver -w 2>/dev/null || true
  rm -rf "$work/wine"
  cp -a "$work/wine-booted" "$work/wine"
  export WINEPREFIX=$work/wine
  drive_c=$WINEPREFIX/drive_c
  appdata=$(unix_path "$appdata_win")
  user_settings=$appdata/Korvalen/Settings.ini
  start_menu_user=$appdata/Microsoft/Windows/Start\ Menu/Programs
  start_menu_all=$(unix_path "$programdata_win")/Microsoft/Windows/Start\ Menu/Programs
}
drive_listing() { (cd "$drive_c" && find . | LC_ALL=C sort); }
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
# snapshot: what an install consists of, to see that a refused run changed
# nothing: every file of drive C with its size and time, every folder (the
# temporary folders aside, where Wine and the installer keep their own), and
# both entries.
snapshot() {
  (cd "$drive_c" && find . \( -path ./users/root/Temp -o -path ./windows/temp \) -prune -o \
    \( -type f -printf '%p %s %T@\n' \) -o -printf '%p\n' | LC_ALL=C sort)
  local root
  for root in HKCU HKLM; do wine reg query "$root\\$uninstall_key\\Korvalen" 2>/dev/null | tr -d '\r' || true; done
}
unchanged() { diff "$work/snapshot" <(snapshot) >"$work/changed" || fail "$1 changed: $(cat "$work/changed")"; }

# estimated_size ROOT: the entry's size is what the installer wrote, in KiB:
# the built files, the uninstaller and the marker, whatever else the folder
# holds.
estimated_size() {
  local size built_size
  size=$(($(reg_value "$1" EstimatedSize)))
  built_size=$((($(find "$built" -type f -printf "%s\n" | paste -sd+)) / 1024))
  [ "$size" -ge "$built_size" ] && [ "$size" -le $((built_size + 512)) ] ||
    fail "EstimatedSize is $size KiB, the built files $built_size KiB"
}

# installed SCOPE_ROOT WINDOWS_DIR START_MENU VERSION: the files, the shortcut
# and the entry of an install, the only one unless a fifth argument says
# how many there are.
installed() {
  local root=$1 windir=$2 start_menu=$3 expected_version=$4 scope name
  windows_folder=$windir
  folder=$(unix_path "$windir")
  [ -d "$folder" ] || fail "no installed folder $folder"
  # The folder as built, plus what the installer adds.
  diff <(cd "$built" && find . | LC_ALL=C sort) \
    <(cd "$folder" && find . ! -name Installed.txt ! -name Uninstall.exe | LC_ALL=C sort) >/dev/null ||
    fail "the installed files differ from the folder's: $(diff <(cd "$built" && find . | sort) <(cd "$folder" && find . | sort))"
  for name in korvalen.exe Settings.ini LICENSE.txt Data/ALFA.bmp; do
    cmp -s "$built/$name" "$folder/$name" || fail "$name differs from the built one"
  done
  [ -f "$folder/Installed.txt" ] && [ -f "$folder/Uninstall.exe" ] || fail "no marker or uninstaller in $folder"
  grep -q "Korvalen $expected_version installer" "$folder/Installed.txt" || fail "the marker is not $expected_version's"
  [ -f "$start_menu/Korvalen.lnk" ] || fail "no shortcut in $start_menu: $(ls "$start_menu")"
  strings -el "$start_menu/Korvalen.lnk" | grep -qiF "$windir\\korvalen.exe" ||
    fail "the shortcut does not start $windir\\korvalen.exe: $(strings -el "$start_menu/Korvalen.lnk")"
  scope=/CurrentUser
  [ "$root" = HKLM ] && scope=/AllUsers
  for name in DisplayName:Korvalen DisplayVersion:"$expected_version" Publisher:'Korvalen contributors' \
    DisplayIcon:"$windir\\korvalen.exe,0" InstallLocation:"$windir" \
    UninstallString:"\"$windir\\Uninstall.exe\" $scope" QuietUninstallString:"\"$windir\\Uninstall.exe\" $scope /S" \
    InstallDate:"$(date -u +%Y%m%d)" NoModify:0x1 NoRepair:0x1; do
    [ "$(reg_value "$root" "${name%%:*}")" = "${name#*:}" ] ||
      fail "${name%%:*} is '$(reg_value "$root" "${name%%:*}")', not '${name#*:}'"
  done
  estimated_size "$root"
  [ "$(entries | wc -l)" -eq "${5:-1}" ] || fail "not ${5:-1} uninstall entries: $(entries)"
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

# runs EXPECTED COMMAND_LINE: the Windows command line ends with the exit
# code EXPECTED.
runs() {
  local status=0
  wine cmd /c "$2" >"$work/run.log" 2>&1 || status=$?
  [ "$status" -eq "$1" ] || fail "exit code $status, not $1, from $2: $(cat "$work/run.log")"
}
# runs_program EXPECTED PROGRAM ARGUMENTS...: the same for a program whose
# path has blanks, which Wine's cmd would not find once wine quoted it.
runs_program() {
  local expected=$1 status=0
  shift
  wine "$@" >"$work/run.log" 2>&1 || status=$?
  [ "$status" -eq "$expected" ] || fail "exit code $status, not $expected, from $*: $(cat "$work/run.log")"
}

# uninstalled ROOT START_MENU: the entry's quiet command removes it all.
uninstalled() {
  local root=$1 start_menu=$2 quiet
  quiet=$(reg_value "$root" QuietUninstallString)
  eval "set -- $quiet"
  [ -f "$(unix_path "$1")" ] || fail "QuietUninstallString '$quiet'"
  wine "$@" || fail "the uninstaller failed"
  # It goes on from a copy of itself in the temporary folder, the entry
  # removed last: a minute and more under a load of 20 and over.
  for _ in $(seq 360); do [ -e "$folder" ] || break; sleep 0.5; done
  [ ! -e "$folder" ] || fail "the installed folder is still there: $(cd "$folder" && find .)"
  [ ! -e "$start_menu/Korvalen.lnk" ] || fail "the shortcut is still there"
  for _ in $(seq 20); do [ -z "$(reg_value "$root" DisplayName)" ] && break; sleep 0.5; done
  [ -z "$(reg_value "$root" DisplayName)" ] || fail "the uninstall entry is still there: $(entries)"
}
# uninstaller_done: the uninstaller's copy of itself in %TEMP% has ended.
uninstaller_done() {
  local pid left
  for _ in $(seq 120); do
    left=""
    for pid in $(pgrep -f '~nsu[^ ]*\.tmp' || true); do
      grep -qzxF "WINEPREFIX=$WINEPREFIX" "/proc/$pid/environ" 2>/dev/null && left=$pid
    done
    [ -z "$left" ] && return 0
    sleep 0.5
  done
  fail "the uninstaller did not end"
}
# running: the installed program's window is open, as $program.
running() {
  folder=$(unix_path "$windows_folder")
  launch
  find_window
}
# stopped: Alt+X ended it.
stopped() { close "$1"; }

case_both_scopes() {
  step "installed silently for the current user"
  drive_listing >"$work/before.txt"
  runs 0 "$installer /S /CurrentUser"
  installed HKCU "$user_dir" "$start_menu_user" "$version"
  [ -z "$(reg_value HKLM DisplayName)" ] || fail "an entry for all users"
  step "the installed program: its line, and its window's settings in %APPDATA%"
  used
  step "version $higher over it, for the current user without asking: the settings kept, one entry"
  cp "$user_settings" "$work/settings-before"
  runs 0 "$higher_installer /S"
  installed HKCU "$user_dir" "$start_menu_user" "$higher"
  cmp -s "$work/settings-before" "$user_settings" || fail "the upgrade changed $user_settings"
  step "its quiet uninstall"
  uninstalled HKCU "$start_menu_user"
  step "installed silently for all users"
  rm -r "$appdata/Korvalen"
  runs 0 "$installer /S /AllUsers"
  installed HKLM "$all_dir" "$start_menu_all" "$version"
  [ -z "$(reg_value HKCU DisplayName)" ] || fail "an entry for the current user"
  used
  step "version $higher over it, for all users as installed: one entry"
  runs 0 "$higher_installer /S"
  installed HKLM "$all_dir" "$start_menu_all" "$higher"
  step "its quiet uninstall; the user's settings, and nothing else, left behind"
  uninstalled HKLM "$start_menu_all"
  [ -f "$user_settings" ] || fail "the uninstaller removed $user_settings"
  # The uninstaller's copy of itself in %TEMP%, and its folder, are deleted
  # at the next start of Windows: the session ended, and a restart as Wine
  # does it.
  timeout 60 wineserver -w || fail "Wine's processes did not end"
  wineboot -r >/dev/null 2>&1
  diff "$work/before.txt" <(drive_listing) >"$work/left.txt" || true
  expected_left=$(printf '> ./%s\n' "${appdata#"$drive_c"/}/Korvalen" "${user_settings#"$drive_c"/}")
  [ "$(grep '^[<>]' "$work/left.txt")" = "$expected_left" ] ||
    fail "the prefix differs by more than the settings: $(cat "$work/left.txt")"
}

# 1: an upgrade while the installed program runs changes nothing, then
# goes through once it is closed.
case_silent_upgrade_while_running() {
  runs 0 "$installer /S"
  windows_folder=$user_dir
  running
  snapshot >"$work/snapshot"
  runs 2 "$higher_installer /S"
  unchanged "the refused upgrade"
  stopped "before the upgrade"
  runs 0 "$higher_installer /S"
  installed HKCU "$user_dir" "$start_menu_user" "$higher"
}

# 2: the same through the pages: the message, Cancel, and nothing changed;
# then Retry once the program is closed, and the upgrade.
setup_windows() { (xdotool search --onlyvisible --name "$1" 2>/dev/null || true) | wc -l; }
wait_windows() {
  local n
  for _ in $(seq 120); do
    n=$(setup_windows "$1")
    [ "$n" -eq "$2" ] && return 0
    sleep 0.5
  done
  fail "not $2 windows named $1 but $n: $(for w in $(xdotool search --onlyvisible --name . 2>/dev/null); do
    xdotool getwindowname "$w"
  done) $(cat "$work/setup.log")"
}
case_pages_upgrade_while_running() {
  local setup
  runs 0 "$installer /S"
  windows_folder=$user_dir
  running
  snapshot >"$work/snapshot"
  setup='^Korvalen Setup *$'
  wine "$higher_installer" /CurrentUser >"$work/setup.log" 2>&1 &
  setup_pid=$!
  pids+=("$setup_pid")
  wait_windows "$setup" 1
  sleep 1
  xdotool key Return # the licence: I Agree
  sleep 1
  xdotool key Return # the folder: Install
  wait_windows "$setup" 2 # Korvalen is running: Retry, Cancel
  xdotool key Escape
  wait_windows "$setup" 1
  unchanged "the refused upgrade"
  xdotool key Return # Install again: asked again
  wait_windows "$setup" 2
  stopped "with the installer's message open"
  xdotool key Return # Retry
  for _ in $(seq 120); do [ "$(reg_value HKCU DisplayVersion)" = "$higher" ] && break; sleep 0.5; done
  wait_windows "$setup" 1 # the finish page
  xdotool key alt+r Return # Run Korvalen unticked, Finish
  timeout 60 tail --pid="$setup_pid" -f /dev/null || fail "the installer did not end"
  installed HKCU "$user_dir" "$start_menu_user" "$higher"
}

# 3: uninstall while it runs, from the folder or the entry: nothing removed.
case_uninstall_while_running() {
  runs 0 "$installer /S"
  windows_folder=$user_dir
  running
  snapshot >"$work/snapshot"
  runs_program 2 "$user_dir\\Uninstall.exe" /S "_?=$user_dir"
  unchanged "the refused uninstall"
  # The entry's command: the uninstaller's first start gives no exit code of
  # the copy that goes on from %TEMP%.
  eval "set -- $(reg_value HKCU QuietUninstallString)"
  wine "$@"
  uninstaller_done
  unchanged "the refused uninstall from the entry"
  stopped "before the uninstall"
  uninstalled HKCU "$start_menu_user"
}

# 4: a folder of the user's own files, with names the installer writes, is
# refused, nothing written; the uninstaller leaves what it did not install
# and what the user changed.
case_folder_of_the_users() {
  local name dir
  for name in Settings.ini LICENSE.txt Data/ALFA.bmp; do
    dir='C:\Мои файлы\для Korvalen'
    mkdir -p "$(dirname "$(unix_path "$dir\\$name")")"
    echo "the user's own" >"$(unix_path "$dir\\$name")"
    snapshot >"$work/snapshot"
    runs 3 "$installer /S /D=$dir"
    unchanged "the refused install beside the user's $name"
    rm -r "$(unix_path "$dir")"
  done
  runs 0 "$installer /S /D=C:\\My programs\\Korvalen"
  folder=$(unix_path 'C:\My programs\Korvalen')
  echo "the user's own" >>"$folder/LICENSE.txt"
  echo "the user's own" >"$folder/notes.txt"
  eval "set -- $(reg_value HKCU QuietUninstallString)"
  wine "$@"
  uninstaller_done
  [ "$(cd "$folder" && find . | LC_ALL=C sort | tr '\n' ' ')" = ". ./LICENSE.txt ./notes.txt " ] ||
    fail "the uninstaller left $(cd "$folder" && find .)"
  [ -z "$(entries)" ] || fail "the entry is still there"
}

# 5: a zip user's settings become theirs in %APPDATA% when they have none;
# when they have, theirs stay.
case_zip_user() {
  local zip='C:\Games\Korvalen'
  mkdir -p "$(unix_path 'C:\Games')"
  cp -a "$built" "$(unix_path "$zip")"
  sed -i 's/^LastModel=.*/LastModel=7\r/' "$(unix_path "$zip")/Settings.ini"
  cp "$(unix_path "$zip")/Settings.ini" "$work/zip-settings"
  runs 0 "$installer /S /D=$zip"
  installed HKCU "$zip" "$start_menu_user" "$version"
  cmp -s "$work/zip-settings" "$user_settings" || fail "the zip's settings are not in $user_settings"
  zip='C:\Games\Korvalen 2'
  cp -a "$built" "$(unix_path "$zip")"
  printf '[Model]\r\nLastModel=9\r\n' >"$user_settings"
  cp "$user_settings" "$work/own-settings"
  runs 0 "$installer /S /D=$zip"
  cmp -s "$work/own-settings" "$user_settings" || fail "the user's own $user_settings was replaced"
}

# 6: Installed.txt deleted: still an installed copy, saving in %APPDATA%.
case_marker_deleted() {
  runs 0 "$installer /S"
  windows_folder=$user_dir
  folder=$(unix_path "$user_dir")
  rm "$folder/Installed.txt"
  used
}

# 7: a lower version over a higher one is refused unless /Downgrade; the
# same version repairs.
case_lower_version() {
  runs 0 "$higher_installer /S"
  snapshot >"$work/snapshot"
  runs 4 "$installer /S"
  unchanged "the refused downgrade"
  runs 0 "$installer /S /Downgrade"
  installed HKCU "$user_dir" "$start_menu_user" "$version"
  rm "$(unix_path "$user_dir")/Data/ALFA.bmp"
  runs 0 "$installer /S"
  installed HKCU "$user_dir" "$start_menu_user" "$version"
}

# 8: the other scope's install: kept, knowingly, or removed.
case_other_scope() {
  runs 0 "$installer /S /CurrentUser"
  runs 0 "$installer /S /AllUsers"
  installed HKLM "$all_dir" "$start_menu_all" "$version" 2
  installed HKCU "$user_dir" "$start_menu_user" "$version" 2
  runs 0 "$higher_installer /S /AllUsers /RemoveOther"
  installed HKLM "$all_dir" "$start_menu_all" "$higher"
  [ ! -e "$(unix_path "$user_dir")" ] || fail "the current user's install is still there"
  [ ! -e "$start_menu_user/Korvalen.lnk" ] || fail "the current user's shortcut is still there"
}

# 9: both scopes into one folder is refused; each entry's uninstaller
# removes its own install.
case_one_folder_two_scopes() {
  runs 0 "$installer /S /AllUsers"
  snapshot >"$work/snapshot"
  runs 3 "$installer /S /CurrentUser /D=$all_dir"
  unchanged "the refused install into the other scope's folder"
  runs 0 "$installer /S /CurrentUser"
  folder=$(unix_path "$all_dir")
  uninstalled HKLM "$start_menu_all"
  installed HKCU "$user_dir" "$start_menu_user" "$version"
}

# 10: EstimatedSize counts what was installed, not a user's file beside it.
case_estimated_size() {
  runs 0 "$installer /S"
  head -c 5000000 /dev/zero >"$(unix_path "$user_dir")/big.bin"
  runs 0 "$higher_installer /S"
  [ "$(reg_value HKCU DisplayVersion)" = "$higher" ] || fail "not upgraded"
  estimated_size HKCU
  [ -f "$(unix_path "$user_dir")/big.bin" ] || fail "the user's file was removed"
}

# 11: a folder typed, Back to the first page and on again: the folder stays.
# The pages' controls are no X windows: each key waits for the screen to
# change, and the first page for it to stop changing.
screen_sum() { import -window root png:- 2>/dev/null | md5sum; }
settled() {
  local last now
  last=$(screen_sum)
  for _ in $(seq 120); do
    sleep 0.5
    now=$(screen_sum)
    [ "$now" = "$last" ] && return 0
    last=$now
  done
  fail "the screen does not settle"
}
page_after() {
  local before
  before=$(screen_sum)
  xdotool key "$@"
  for _ in $(seq 240); do
    [ "$(screen_sum)" != "$before" ] && { sleep 0.5; return 0; }
    sleep 0.25
  done
  fail "nothing changed after $*"
}
case_back_keeps_folder() {
  local setup='^Korvalen Setup *$' typed='C:\Typed\Korvalen'
  wine "$installer" >"$work/setup.log" 2>&1 &
  setup_pid=$!
  pids+=("$setup_pid")
  wait_windows "$setup" 1
  settled
  page_after Return # the users: only me
  page_after Return # the licence: I Agree; the folder's text selected
  xdotool type "$typed"
  page_after alt+b # Back to the licence
  page_after alt+b # Back to the users
  page_after Return
  page_after Return
  xdotool key Return # Install
  for _ in $(seq 120); do [ -n "$(reg_value HKCU DisplayName)" ] && break; sleep 0.5; done
  wait_windows "$setup" 1
  settled
  xdotool key alt+r Return
  timeout 60 tail --pid="$setup_pid" -f /dev/null || fail "the installer did not end"
  installed HKCU "$typed" "$start_menu_user" "$version"
}

cases=(
  both_scopes
  silent_upgrade_while_running
  pages_upgrade_while_running
  uninstall_while_running
  folder_of_the_users
  zip_user
  marker_deleted
  lower_version
  other_scope
  one_folder_two_scopes
  estimated_size
  back_keeps_folder
)
[ $# -eq 0 ] || cases=("$@")
for name in "${cases[@]}"; do
  step "case $name, in a fresh prefix"
  fresh_prefix
  "case_$name"
done
echo "${#cases[@]} passed, 0 failed"
