#!/usr/bin/env bash
# The installed Windows program under Wine, on a real X server with a window
# manager, driven as a user would: keys, clipboard, the template dialog,
# closing, and the end of the Windows session.
#
#   windows_window_e2e.sh WINDOWS_BUILD_DIR
set -euo pipefail
. "$(dirname "$0")/x_session.sh"
. "$(dirname "$0")/window_steps.sh"
. "$(dirname "$0")/wine_session.sh"
build=$1
run_program() { exec wine "$folder/korvalen.exe" "$@"; }
# The file keeps the template in code page 1251.
settings_text() { iconv -f CP1251 -t UTF-8 "$1" | tr -d '\r'; }
before_cleanup() { [ -n "${WINEPREFIX:-}" ] && wineserver -k 2>/dev/null || true; }
after_fail() { [ -n "${KEEP_E2E:-}" ] && [ -n "${DISPLAY:-}" ] && import -window root "$KEEP_E2E" 2>/dev/null || true; }
begin_window_test "$build"
[ -f "$folder/korvalen.exe" ] || fail "no korvalen.exe in the install"
[ -f "$folder/Data/ZCX5.bmp" ] || fail "no sample pictures in the install (configure with KORVALEN_PICTURE_TOOL)"
# The template holds a Cyrillic letter, in code page 1251 as the file keeps it.
printf '[Mine]\r\nNote=kept\r\n[Position]\r\nLeft=200\r\nTop=150\r\n[Model]\r\nLastModel=11\r\n[String]\r\nString=\346\r\n' \
  > "$folder/Settings.ini"

step "X server and window manager"
start_x_session 1280x1024 main
setxkbmap -layout us

step "a Wine prefix of its own"
start_wine_prefix
start

step "window of 162 x 311, always on top, not resizable"
sized_and_on_top
hints=$(xprop -id "$window" WM_NORMAL_HINTS)
grep -q 'minimum size: 162 by 311' <<<"$hints" && grep -q 'maximum size: 162 by 311' <<<"$hints" ||
  fail "resizable: $hints"

step "Page Down, then C: the line of the traced event, after the saved template"
# Code page 1251 text marked Russian reaches a Unicode reader as Cyrillic.
traced_line "ж 0 0 GUNJEEP" "clipboard holds"
tab_cycle_step fast

step "Tab to the closed remap list, Down twice, C: the line has the remap the list shows"
# The keys reach the window in the order sent.
xdotool key Tab Down Down
copied "ж 2 0 GUNJEEP" "clipboard after Down twice in the remap list holds"

picture_box_step
dialog_filled_in_step ' tpl' "ж tpl 7 90 GUNJEEP"

step "template dialog: the template is selected as it opens, so typing replaces it"
open_dialog
xdotool type --delay 30 zz
xdotool key Return
dialog_confirmed "zz 7 90 GUNJEEP" "clipboard after typing over the template holds"
# Pasted over the selected template, the Cyrillic one comes back.
printf 'ж tpl' | xclip -i -selection clipboard
open_dialog
xdotool key ctrl+v
xdotool key Return
dialog_confirmed "ж tpl 7 90 GUNJEEP" "clipboard after pasting over the template holds"

# Tab selects the whole text of the box it reaches, as Windows dialogs do.
invalid_remap_step Tab
dialog_at_the_left_edge_step

step "Alt+X closes with exit code 0 and the settings are saved"
activate "$window"
xdotool key s                  # slow mode
xdotool key alt+x
saved_on_close LastModel=20 SearchMode=2 Left=200 Top=150 'String=ж tpl' Remap=7 Angle=90
start
alt_x_in_the_cleared_angle_box_step

# Wine reads the keyboard's layout as it starts: under a Russian layout
# chosen before, even a plain Win32 program gets wrong key codes.
# So the layout is chosen after the start.
start
russian_layout_step Cyrillic_a "ж tpl 7 GUNJEEP"   # the F key: fast mode
ended "the Russian Alt+X"
saved SearchMode=1 "the Russian F"
setxkbmap -layout us

# hold [--share]: another program holds Settings.ini from now until
# release_hold, sharing nothing, or (--share) letting others read, write and
# delete it.
hold() {
  rm -f "$work/release" "$work/hold.log"
  wine "$build/tests/win32/hold_file.exe" "$@" "$(winepath -w "$folder/Settings.ini")" "$(winepath -w "$work/release")" \
    >"$work/hold.log" 2>&1 &
  holder=$!
  pids+=("$holder")
  for _ in $(seq 100); do grep -qs held "$work/hold.log" && break; sleep 0.1; done
  grep -q held "$work/hold.log" || fail "the file could not be held: $(cat "$work/hold.log")"
}
release_hold() {
  touch "$work/release"
  timeout 20 tail --pid="$holder" -f /dev/null || fail "the holder did not end"
}

step "a Settings.ini another program holds at the start: a message, the defaults, and the file left as it was"
cp "$folder/Settings.ini" "$work/before.ini"
# Held for longer than the program tries again, as an editor or a scanner may,
# until the window is up.
hold
line=$(console_line) || fail "korvalen.exe A failed"
[[ "$line" =~ ^([0-9]|[12][0-9]|3[0-5])\ 0\ [A-Z0-9]+$ ]] || fail "the console line with a held file: '$line'"
launch
box=$(timeout 30 xdotool search --sync --onlyvisible --name '^Ошибка$' | head -n 1) || fail "no message about the held file"
focused "$box"
[ -n "${KEEP_E2E:-}" ] && import -window root "${KEEP_E2E%.png}-held.png"
xdotool windowactivate --sync "$box" key Return
closed '^Ошибка$' "the message about the held file is still open after Return"
find_window
activate "$window"
copied "0 0 ALFA" "not the defaults with a held file:"
xdotool key End
release_hold
activate "$window"
xdotool key alt+x
gone "Alt+X" 10
cmp -s "$work/before.ini" "$folder/Settings.ini" || fail "the held file was written over: $(tr -d '\r' < "$folder/Settings.ini")"

# Starts the window on a Settings.ini with model 5 and goes to the last one.
start_at_model_5() {
  printf '[Mine]\r\nNote=kept\r\n[Model]\r\nLastModel=5\r\n' >"$folder/Settings.ini"
  start
  xdotool key End
}

step "Settings.ini held for a moment as the window closes: the save waits for it"
start_at_model_5
hold
xdotool key alt+x
# How long the file is held: a moment, as a scanner would, not a wait for a
# state.
sleep 0.3
release_hold
ended "Alt+X with the file held for a moment"
saved LastModel=64 "a hold of a moment at closing"

step "Settings.ini held throughout the close by a program that shares it: written in place"
start_at_model_5
hold --share
xdotool key alt+x
ended "Alt+X with the file held, shared"
release_hold
saved LastModel=64 "a shared hold at closing"
head -c 20 "$folder/Settings.ini" | cmp -s - <(printf '[Mine]\r\nNote=kept\r\n[') || fail "foreign section lost"

step "Settings.ini held throughout the close, sharing nothing: the error box, and the file as it was"
start_at_model_5
cp "$folder/Settings.ini" "$work/before.ini"
hold
xdotool key alt+x
box=$(timeout 30 xdotool search --sync --onlyvisible --name '^korvalen.exe$' | head -n 1) ||
  fail "no error box captioned korvalen.exe"
[ -n "${KEEP_E2E:-}" ] && import -window root "${KEEP_E2E%.png}-held-at-closing.png"
xdotool windowactivate --sync "$box" key Return
ended "the error box"
release_hold
cmp -s "$work/before.ini" "$folder/Settings.ini" || fail "the held file changed: $(settings_text "$folder/Settings.ini")"

step "the console line in a loop while the window closes: every close saves"
rm -f "$work/stop"
(while [ ! -e "$work/stop" ]; do (run_program A) >/dev/null 2>&1 || true; done) &
looper=$!
pids+=("$looper")
for run in 1 2 3 4 5; do
  start_at_model_5
  xdotool key alt+x
  ended "Alt+X $run with the console line in a loop"
  saved LastModel=64 "close $run with the console line in a loop"
done
touch "$work/stop"
wait "$looper" || true

utf16_settings_step
printf '[Mine]\r\nNote=kept\r\n[Position]\r\nLeft=200\r\nTop=150\r\n[Model]\r\nLastModel=20\r\n' >"$folder/Settings.ini"

step "the place is taken back, and the end of the Windows session saves too"
start
key_drawn End
wineboot --end-session >"$work/endsession.log" 2>&1 || true
gone "the end of the session"
settings=$(settings_text "$folder/Settings.ini")
grep -qx LastModel=64 <<<"$settings" || fail "the end of the session did not save: $settings"
grep -qx Left=200 <<<"$settings" && grep -qx Top=150 <<<"$settings" || fail "the place moved: $settings"

# Program Files refuses a user's writes; here a read-only bind mount of the
# install, which refuses root too (a folder's read-only attribute would not).
if read_only_folder; then
  appdata=$(winepath -u "$(windows_variable APPDATA)" 2>/dev/null) || appdata=
  [ -d "$appdata" ] || fail "no %APPDATA% folder: '$appdata'"
  user_settings=$appdata/Korvalen/Settings.ini
  user_settings_folder=$appdata/Korvalen
  [ -e "$user_settings" ] && fail "a writable folder's settings went to %APPDATA%"
  read_only_with_settings_step
  read_only_without_settings_step
  folder=$writable
fi

step "a fresh start on an 800 x 600 screen: the whole window on the screen"
# The wine server keeps the display it started on.
wineserver -k 2>/dev/null || true
wineserver -w 2>/dev/null || true
start_x_session 800x600 small
whole_window_on_a_fresh_start "on 800 x 600" 800 600 10
settings=$(settings_text "$folder/Settings.ini")
top=$(sed -n 's/^Top=//p' <<<"$settings")
grep -qx Left=0 <<<"$settings" && [ -n "$top" ] && [ "$top" -gt 200 ] && [ "$top" -le $((600 - 311)) ] ||
  fail "the place shown was not saved: $settings"
echo "1 passed, 0 failed"
