#!/usr/bin/env bash
# The installed Windows program under Wine, on a real X server with a window
# manager, driven as a user would: keys, clipboard, the template dialog,
# closing, and the end of the Windows session.
#
#   windows_window_e2e.sh WINDOWS_BUILD_DIR
set -euo pipefail
. "$(dirname "$0")/x_session.sh"
build=$1
work=$(mktemp -d)
pids=()
mounts=()
cleanup() {
  [ -n "${KEEP_E2E:-}" ] && { cat "$work"/*.log >&2; }
  [ -n "${WINEPREFIX:-}" ] && wineserver -k 2>/dev/null || true
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for mount in "${mounts[@]}"; do umount -l "$mount" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  [ -n "${KEEP_E2E:-}" ] && [ -n "${DISPLAY:-}" ] && import -window root "$KEEP_E2E" 2>/dev/null
  exit 1
}
step() { echo "-- $*"; }

cmake --install "$build" --prefix "$work/korvalen" >/dev/null
folder=$work/korvalen
[ -f "$folder/korvalen.exe" ] || fail "no korvalen.exe in the install"
[ -f "$folder/Data/ZCX5.bmp" ] || fail "no sample pictures in the install (configure with KORVALEN_PICTURE_TOOL)"
# The template holds a Cyrillic letter, in code page 1251 as the file keeps it.
printf '[Mine]\r\nNote=kept\r\n[Position]\r\nLeft=200\r\nTop=150\r\n[Model]\r\nLastModel=11\r\n[String]\r\nString=\346\r\n' \
  > "$folder/Settings.ini"

step "X server and window manager"
start_x_session 1280x1024 main
setxkbmap -layout us

step "a Wine prefix of its own"
export WINEPREFIX=$work/wine WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
wineboot -i >"$work/wineboot.log" 2>&1 || fail "wineboot: $(cat "$work/wineboot.log")"

start() {
  wine "$folder/korvalen.exe" >"$work/korvalen.log" 2>&1 &
  program=$!
  pids+=("$program")
  window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Korvalen 1.1$' | head -n 1) || fail "no window"
  sleep 0.5
}
start

step "window of 162 x 311, always on top, not resizable"
width=$(xwininfo -id "$window" | awk '/Width/ {print $2}')
height=$(xwininfo -id "$window" | awk '/Height/ {print $2}')
[ "$width"x"$height" = 162x311 ] || fail "client area ${width}x${height}"
xprop -id "$window" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE || fail "not always on top"
hints=$(xprop -id "$window" WM_NORMAL_HINTS)
grep -q 'minimum size: 162 by 311' <<<"$hints" && grep -q 'maximum size: 162 by 311' <<<"$hints" ||
  fail "resizable: $hints"

# Code page 1251 text marked Russian reaches a Unicode reader as Cyrillic.
step "Page Down, then C: the line of the traced event, after the saved template"
xdotool windowactivate --sync "$window"
sleep 0.3
xdotool key Next
sleep 0.3
xdotool key c
sleep 0.3
line=$(xclip -o -selection clipboard)
[ "$line" = "ж 0 0 GUNJEEP" ] || fail "clipboard holds '$line'"

step "Tab to the closed remap list, Down twice, C: the line has the remap the list shows"
xdotool key Tab
sleep 0.2
xdotool key Down
sleep 0.2
xdotool key Down
sleep 0.2
xdotool key c
sleep 0.3
line=$(xclip -o -selection clipboard)
[ "$line" = "ж 2 0 GUNJEEP" ] || fail "clipboard after Down twice in the remap list holds '$line'"

step "pixels of the picture box"
import -window "$window" "$work/shot.png"
pixel() { convert "$work/shot.png" -format "%[fx:int(255*p{$1,$2}.r)],%[fx:int(255*p{$1,$2}.g)],%[fx:int(255*p{$1,$2}.b)]" info:; }
[ "$(pixel 1 1)" = 0,0,0 ] || fail "frame pixel $(pixel 1 1)"
[ "$(pixel 2 2)" = 128,128,128 ] || fail "box pixel $(pixel 2 2)"

step "template dialog: opened by its button, filled in, confirmed with Enter"
xdotool mousemove --window "$window" 110 76 click 1
dialog=$(timeout 20 xdotool search --sync --onlyvisible --name '^Строка$' | head -n 1) || fail "no dialog"
sleep 0.3
xdotool key End
xdotool type --delay 30 ' tpl'
xdotool key Tab
xdotool type --delay 30 7
xdotool key Tab
xdotool type --delay 30 90
xdotool key Return
sleep 0.5
xdotool search --onlyvisible --name '^Строка$' >/dev/null && fail "dialog still open after Да"
xdotool windowactivate --sync "$window"
xdotool key c
sleep 0.3
line=$(xclip -o -selection clipboard)
[ "$line" = "ж tpl 7 90 GUNJEEP" ] || fail "clipboard after the dialog holds '$line'"

step "template dialog: the template is selected as it opens, so typing replaces it"
xdotool mousemove --window "$window" 110 76 click 1
dialog=$(timeout 20 xdotool search --sync --onlyvisible --name '^Строка$' | head -n 1) || fail "no dialog"
sleep 0.3
xdotool type --delay 30 zz
xdotool key Return
sleep 0.5
xdotool windowactivate --sync "$window"
xdotool key c
sleep 0.3
line=$(xclip -o -selection clipboard)
[ "$line" = "zz 7 90 GUNJEEP" ] || fail "clipboard after typing over the template holds '$line'"
# Pasted over the selected template, the Cyrillic one comes back.
printf 'ж tpl' | xclip -i -selection clipboard
xdotool mousemove --window "$window" 110 76 click 1
dialog=$(timeout 20 xdotool search --sync --onlyvisible --name '^Строка$' | head -n 1) || fail "no dialog"
sleep 0.3
xdotool key ctrl+v
xdotool key Return
sleep 0.5
xdotool windowactivate --sync "$window"
xdotool key c
sleep 0.3
line=$(xclip -o -selection clipboard)
[ "$line" = "ж tpl 7 90 GUNJEEP" ] || fail "clipboard after pasting over the template holds '$line'"

step "template dialog: an invalid remap shows the error, the dialog stays, Esc cancels"
xdotool mousemove --window "$window" 110 76 click 1
dialog=$(timeout 20 xdotool search --sync --onlyvisible --name '^Строка$' | head -n 1) || fail "no dialog"
sleep 0.3
xdotool key Tab
xdotool type --delay 30 99
xdotool key Return
timeout 20 xdotool search --sync --onlyvisible --name '^Ошибка$' >/dev/null || fail "no error box"
xdotool key Return
sleep 0.5
xdotool search --onlyvisible --name '^Ошибка$' >/dev/null && fail "error box still open"
xdotool search --onlyvisible --name '^Строка$' >/dev/null || fail "the dialog closed on an invalid remap"
xdotool key Escape
sleep 0.5
xdotool search --onlyvisible --name '^Строка$' >/dev/null && fail "Esc did not cancel"

step "Alt+X closes with exit code 0 and the settings are saved"
xdotool windowactivate --sync "$window"
sleep 0.3
xdotool key s                  # slow mode
sleep 0.2
xdotool key alt+x
timeout 10 tail --pid="$program" -f /dev/null || fail "still running after Alt+X"
status=0
wait "$program" || status=$?
[ "$status" -eq 0 ] || fail "exit code $status"
settings=$(iconv -f CP1251 -t UTF-8 "$folder/Settings.ini" | tr -d '\r')
for expected in LastModel=20 SearchMode=2 Left=200 Top=150 'String=ж tpl' Remap=7 Angle=90; do
  grep -qx "$expected" <<<"$settings" || fail "$expected not saved: $settings"
done
head -c 20 "$folder/Settings.ini" | cmp -s - <(printf '[Mine]\r\nNote=kept\r\n[') || fail "foreign section lost"

step "a Settings.ini another program holds at the start: a message, the defaults, and the file left as it was"
cp "$folder/Settings.ini" "$work/before.ini"
# Held for longer than the program tries again, as an editor or a scanner may,
# until the window is up.
wine "$build/tests/win32/hold_file.exe" "$(winepath -w "$folder/Settings.ini")" "$(winepath -w "$work/release")" \
  >"$work/hold.log" 2>&1 &
holder=$!
pids+=("$holder")
for _ in $(seq 100); do grep -q held "$work/hold.log" && break; sleep 0.1; done
grep -q held "$work/hold.log" || fail "the file could not be held: $(cat "$work/hold.log")"
line=$(wine "$folder/korvalen.exe" A) || fail "korvalen.exe A failed"
[[ "$line" =~ ^([0-9]|[12][0-9]|3[0-5])\ 0\ [A-Z0-9]+$ ]] || fail "the console line with a held file: '$line'"
wine "$folder/korvalen.exe" >"$work/korvalen.log" 2>&1 &
program=$!
pids+=("$program")
box=$(timeout 30 xdotool search --sync --onlyvisible --name '^Ошибка$' | head -n 1) || fail "no message about the held file"
sleep 0.3
[ -n "${KEEP_E2E:-}" ] && import -window root "${KEEP_E2E%.png}-held.png"
xdotool windowactivate --sync "$box" key Return
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Korvalen 1.1$' | head -n 1) || fail "no window"
sleep 0.5
xdotool windowactivate --sync "$window"
xdotool key c
sleep 0.3
line=$(xclip -o -selection clipboard)
[ "$line" = "0 0 ALFA" ] || fail "not the defaults with a held file: '$line'"
xdotool key End
touch "$work/release"
timeout 20 tail --pid="$holder" -f /dev/null || fail "the holder did not end"
xdotool windowactivate --sync "$window"
sleep 0.2
xdotool key alt+x
timeout 10 tail --pid="$program" -f /dev/null || fail "still running after Alt+X"
cmp -s "$work/before.ini" "$folder/Settings.ini" || fail "the held file was written over: $(tr -d '\r' < "$folder/Settings.ini")"

step "a UTF-16 Settings.ini: its values reach the line, and it stays UTF-16"
{ printf '\xff\xfe'; printf '[Чужой]\r\nИмя=日本語\r\n[Position]\r\nLeft=200\r\nTop=150\r\n[Model]\r\nLastModel=11\r\n[String]\r\nString=ж\r\n' |
  iconv -f UTF-8 -t UTF-16LE; } >"$folder/Settings.ini"
start
xdotool windowactivate --sync "$window"
sleep 0.3
xdotool key Next
sleep 0.3
xdotool key c
sleep 0.3
line=$(xclip -o -selection clipboard)
[ "$line" = "ж 0 0 GUNJEEP" ] || fail "clipboard with a UTF-16 file holds '$line'"
xdotool key alt+x
timeout 10 tail --pid="$program" -f /dev/null || fail "still running after Alt+X"
[ "$(head -c 2 "$folder/Settings.ini" | od -An -tx1 | tr -d ' ')" = fffe ] || fail "no longer UTF-16"
settings=$(tail -c +3 "$folder/Settings.ini" | iconv -f UTF-16LE -t UTF-8 | tr -d '\r')
for expected in '[Чужой]' 'Имя=日本語' LastModel=20 'String=ж' Left=200 Top=150; do
  grep -qxF "$expected" <<<"$settings" || fail "$expected not in the UTF-16 file: $settings"
done
printf '[Mine]\r\nNote=kept\r\n[Position]\r\nLeft=200\r\nTop=150\r\n[Model]\r\nLastModel=20\r\n' >"$folder/Settings.ini"

step "the place is taken back, and the end of the Windows session saves too"
start
xdotool windowactivate --sync "$window"
xdotool key End
sleep 0.3
wineboot --end-session >"$work/endsession.log" 2>&1 || true
timeout 20 tail --pid="$program" -f /dev/null || fail "still running after the end of the session"
settings=$(tr -d '\r' < "$folder/Settings.ini")
grep -qx LastModel=64 <<<"$settings" || fail "the end of the session did not save: $settings"
grep -qx Left=200 <<<"$settings" && grep -qx Top=150 <<<"$settings" || fail "the place moved: $settings"

# Program Files refuses a user's writes; here a read-only bind mount of the
# install, which refuses root too (a folder's read-only attribute would not).
readonly_folder=$work/readonly
mkdir "$readonly_folder"
if ! mount --bind "$folder" "$readonly_folder" 2>/dev/null; then
  echo "-- skipped the read-only folder: a bind mount needs root"
else
  mounts+=("$readonly_folder")
  mount -o remount,bind,ro "$readonly_folder" || fail "cannot make the bind mount read-only"
  appdata=$(winepath -u "$(wine cmd /c 'echo %APPDATA%' 2>/dev/null | tr -d '\r')" 2>/dev/null)
  [ -d "$appdata" ] || fail "no %APPDATA% folder: '$appdata'"
  user_settings=$appdata/Korvalen/Settings.ini
  [ -e "$user_settings" ] && fail "a writable folder's settings went to %APPDATA%"
  writable=$folder
  folder=$readonly_folder  # for start()
  console_line() { wine "$readonly_folder/korvalen.exe" A; }
  close() {
    xdotool windowactivate --sync "$window"
    sleep 0.3
    xdotool key alt+x
    timeout 20 tail --pid="$program" -f /dev/null || fail "still running after Alt+X in a read-only folder"
  }

  step "a read-only folder with Settings.ini: its values first, then the user's own file"
  printf '[Model]\r\nAngle=45\r\n[String]\r\nString=first\r\n' > "$writable/Settings.ini"
  before=$(md5sum < "$writable/Settings.ini")
  [[ "$(console_line)" =~ ^first\ [0-9]+\ 45\ [A-Z0-9]+$ ]] || fail "console line without the folder's values: $(console_line)"
  start
  xdotool windowactivate --sync "$window"
  xdotool key End
  sleep 0.3
  close
  [ "$(md5sum < "$writable/Settings.ini")" = "$before" ] || fail "the read-only folder's Settings.ini changed"
  settings=$(tr -d '\r' < "$user_settings") || fail "no $user_settings"
  for expected in LastModel=64 String=first Angle=45; do
    grep -qx "$expected" <<<"$settings" || fail "$expected not in the user's file: $settings"
  done
  printf '[String]\r\nString=second\r\n' > "$writable/Settings.ini"
  [[ "$(console_line)" =~ ^first\ [0-9]+\ 45\ [A-Z0-9]+$ ]] || fail "console line not from the user's file: $(console_line)"

  step "a read-only folder without Settings.ini: the warning, then the user's own file"
  rm "$writable/Settings.ini"
  rm -rf "$appdata/Korvalen"
  [[ "$(console_line)" =~ ^[0-9]+\ 0\ [A-Z0-9]+$ ]] || fail "console line with no file: $(console_line)"
  wine "$folder/korvalen.exe" >"$work/korvalen.log" 2>&1 &
  program=$!
  pids+=("$program")
  timeout 60 xdotool search --sync --onlyvisible --name '^Ошибка$' >/dev/null || fail "no missing-file warning"
  sleep 0.3
  xdotool key Return
  # The box's windows going away while the search walks the tree fail it.
  window=""
  for _ in 1 2 3; do
    window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Korvalen 1.1$' 2>/dev/null | head -n 1) && break
    sleep 0.5
  done
  [ -n "$window" ] || fail "no window"
  sleep 0.5
  close
  [ ! -e "$writable/Settings.ini" ] || fail "a file appeared in the read-only folder"
  grep -qx Top=600 < <(tr -d '\r' < "$user_settings") || fail "the user's file was not made"
  folder=$writable
fi

step "a fresh start on an 800 x 600 screen: the whole window on the screen"
wineserver -k 2>/dev/null || true
wineserver -w 2>/dev/null || true
start_x_session 800x600 small
rm -f "$folder/Settings.ini"
wine "$folder/korvalen.exe" >"$work/korvalen.log" 2>&1 &
program=$!
pids+=("$program")
timeout 60 xdotool search --sync --onlyvisible --name '^Ошибка$' >/dev/null || fail "no missing-file warning"
sleep 0.3
xdotool key Return
# The box's windows going away while the search walks the tree fail it.
window=""
for _ in 1 2 3; do
  window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Korvalen 1.1$' 2>/dev/null | head -n 1) && break
  sleep 0.5
done
[ -n "$window" ] || fail "no window"
sleep 0.5
for _ in $(seq 100); do xprop -id "$window" _NET_FRAME_EXTENTS | grep -q '=' && break; sleep 0.1; done
read -r fl fr ft fb < <(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
x=$(xwininfo -id "$window" | awk '/Absolute upper-left X/ {print $4}')
y=$(xwininfo -id "$window" | awk '/Absolute upper-left Y/ {print $4}')
[ $((x - fl)) -ge 0 ] && [ $((y - ft)) -ge 0 ] && [ $((x + 162 + fr)) -le 800 ] && [ $((y + 311 + fb)) -le 600 ] ||
  fail "frame from $((x - fl)),$((y - ft)) to $((x + 162 + fr)),$((y + 311 + fb)) on 800 x 600"
[ $((y + 311 + fb)) -gt 590 ] || fail "moved further than into the screen: bottom at $((y + 311 + fb))"
xdotool windowactivate --sync "$window"
sleep 0.3
xdotool key alt+x
timeout 10 tail --pid="$program" -f /dev/null || fail "still running after Alt+X"
settings=$(tr -d '\r' < "$folder/Settings.ini")
top=$(sed -n 's/^Top=//p' <<<"$settings")
grep -qx Left=0 <<<"$settings" && [ -n "$top" ] && [ "$top" -gt 200 ] && [ "$top" -le $((600 - 311)) ] ||
  fail "the place shown was not saved: $settings"
echo "1 passed, 0 failed"
