#!/usr/bin/env bash
# The installed portable folder under a real X server and window manager,
# driven as a user would: keys, clipboard, a Russian layout, pixels, closing.
#
#   main_window_e2e.sh BUILD_DIR
set -euo pipefail
. "$(dirname "$0")/x_session.sh"
build=$1
work=$(mktemp -d)
pids=()
mounts=()
cleanup() {
  [ -n "${KEEP_E2E:-}" ] && { cat "$work"/*.log >&2; }
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for mount in "${mounts[@]}"; do umount -l "$mount" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
step() { echo "-- $*"; }

cmake --install "$build" --prefix "$work/korvalen" >/dev/null
folder=$work/korvalen
# Where settings go when the program's folder may not be written; never the
# tester's own.
export XDG_CONFIG_HOME=$work/config
user_settings=$XDG_CONFIG_HOME/korvalen/Settings.ini
printf '[Mine]\r\nNote=kept\r\n[Position]\r\nLeft=200\r\nTop=150\r\n[Model]\r\nLastModel=11\r\n' > "$folder/Settings.ini"

step "no display: one line on standard error and a failure exit"
set +e
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$folder/korvalen" >"$work/out" 2>"$work/err"
status=$?
set -e
[ "$status" -ne 0 ] || fail "exit code 0 without a display"
[ "$(wc -l < "$work/err")" -eq 1 ] || fail "expected one line, got: $(cat "$work/err")"
grep -q 'no display' "$work/err" || fail "unclear message: $(cat "$work/err")"

step "X server and window manager"
start_x_session 1280x1024 main
unset WAYLAND_DISPLAY QT_QPA_PLATFORM
setxkbmap -layout us

"$folder/korvalen" >"$work/korvalen.log" 2>&1 &
program=$!
pids+=("$program")
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Korvalen 1.1$' | head -n 1) || fail "no window"
sleep 0.5

step "the window's class is the menu entry's StartupWMClass"
xprop -id "$window" WM_CLASS | grep -q '= "korvalen", "Korvalen"$' || fail "$(xprop -id "$window" WM_CLASS)"

step "window at its saved place, 162 x 311"
for _ in $(seq 100); do xprop -id "$window" _NET_FRAME_EXTENTS | grep -q '=' && break; sleep 0.1; done
read -r frame_left _ frame_top _ < <(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
x=$(xwininfo -id "$window" | awk '/Absolute upper-left X/ {print $4}')
y=$(xwininfo -id "$window" | awk '/Absolute upper-left Y/ {print $4}')
width=$(xwininfo -id "$window" | awk '/Width/ {print $2}')
height=$(xwininfo -id "$window" | awk '/Height/ {print $2}')
[ "$width"x"$height" = 162x311 ] || fail "client area ${width}x${height}"
[ "$((x - frame_left))","$((y - frame_top))" = 200,150 ] || fail "frame at $((x - frame_left)),$((y - frame_top))"
xprop -id "$window" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE || fail "not always on top"

step "Page Down, then C: the line of the traced event"
xdotool windowactivate --sync "$window"
sleep 0.3
xdotool key Next
sleep 0.3
xdotool key c
sleep 0.3
line=$(xclip -o -selection clipboard)
[ "$line" = "0 0 GUNJEEP" ] || fail "clipboard holds '$line'"

step "pixels of the picture box"
import -window "$window" "$work/shot.png"
pixel() { convert "$work/shot.png" -format "%[fx:int(255*p{$1,$2}.r)],%[fx:int(255*p{$1,$2}.g)],%[fx:int(255*p{$1,$2}.b)]" info:; }
[ "$(pixel 1 1)" = 0,0,0 ] || fail "frame pixel $(pixel 1 1)"
[ "$(pixel 2 2)" = 128,128,128 ] || fail "box pixel $(pixel 2 2)"

step "template dialog: opened by its button, filled in, confirmed"
xdotool mousemove --window "$window" 110 76 click 1
dialog=$(timeout 20 xdotool search --sync --onlyvisible --name '^Строка$' | head -n 1) || fail "no dialog"
sleep 0.3
xdotool type --delay 30 tpl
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
[ "$line" = "tpl 7 90 GUNJEEP" ] || fail "clipboard after the dialog holds '$line'"

step "template dialog: an invalid remap shows the error and the dialog stays"
xdotool mousemove --window "$window" 110 76 click 1
dialog=$(timeout 20 xdotool search --sync --onlyvisible --name '^Строка$' | head -n 1) || fail "no dialog"
sleep 0.3
xdotool key Tab ctrl+a
xdotool type --delay 30 99
xdotool key Return
timeout 20 xdotool search --sync --onlyvisible --name '^Ошибка$' >/dev/null || fail "no error box"
xdotool key Return
sleep 0.5
xdotool search --onlyvisible --name '^Ошибка$' >/dev/null && fail "error box still open"
xdotool search --onlyvisible --name '^Строка$' >/dev/null || fail "the dialog closed on an invalid remap"
xdotool windowactivate --sync "$dialog"
xdotool key Escape
sleep 0.5
xdotool search --onlyvisible --name '^Строка$' >/dev/null && fail "Esc did not cancel"

step "command letters under a Russian layout"
setxkbmap -layout ru
sleep 0.3
printf 'cleared' | xclip -selection clipboard
sleep 0.2
xdotool key Cyrillic_yeru      # the S key: slow mode
xdotool key Cyrillic_es        # the C key: copy
sleep 0.3
line=$(xclip -o -selection clipboard)
[ "$line" = "tpl 7 90 GUNJEEP" ] || fail "clipboard after the Russian C holds '$line'"

step "Alt+X closes with exit code 0 and the settings are saved"
xdotool key alt+Cyrillic_che   # the X key
status=0
timeout 10 tail --pid="$program" -f /dev/null || fail "still running after Alt+X"
wait "$program" || status=$?
[ "$status" -eq 0 ] || fail "exit code $status"
settings=$(tr -d '\r' < "$folder/Settings.ini")
grep -qx 'LastModel=20' <<<"$settings" || fail "LastModel not saved: $settings"
grep -qx 'SearchMode=2' <<<"$settings" || fail "SearchMode not saved: $settings"
grep -qx 'Left=200' <<<"$settings" || fail "Left not saved: $settings"
grep -qx 'Top=150' <<<"$settings" || fail "Top not saved: $settings"
grep -qx 'String=tpl' <<<"$settings" || fail "template not saved: $settings"
grep -qx 'Remap=7' <<<"$settings" || fail "remap not saved: $settings"
grep -qx 'Angle=90' <<<"$settings" || fail "angle not saved: $settings"
head -c 20 "$folder/Settings.ini" | cmp -s - <(printf '[Mine]\r\nNote=kept\r\n[') || fail "foreign section lost"

setxkbmap -layout us
# Starts the program and waits for its window; answers the missing-file
# warning first when there is no Settings.ini.
start() {
  local warned=no
  [ -f "$folder/Settings.ini" ] || warned=yes
  "$folder/korvalen" >"$work/korvalen.log" 2>&1 &
  program=$!
  pids+=("$program")
  if [ "$warned" = yes ]; then
    timeout 30 xdotool search --sync --onlyvisible --name '^Ошибка$' >/dev/null || fail "no missing-file warning"
    sleep 0.3
    xdotool key Return
  fi
  # A window going away while the search walks the tree (the warning box
  # just answered) fails that search, not the next.
  window=""
  for _ in 1 2 3; do
    window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Korvalen 1.1$' 2>/dev/null | head -n 1) &&
      [ -n "$window" ] && break
    sleep 0.5
  done
  [ -n "$window" ] || fail "no window"
  sleep 0.5
  xdotool windowactivate --sync "$window"
  sleep 0.2
}
# Waits for the program's end; its exit code must be 0.
ended() {
  local status=0
  timeout 10 tail --pid="$program" -f /dev/null || fail "still running after $1"
  wait "$program" || status=$?
  [ "$status" -eq 0 ] || fail "exit code $status after $1"
}
saved() { tr -d '\r' < "$folder/Settings.ini" | grep -qx "$1" || fail "$1 not saved after $2: $(tr -d '\r' < "$folder/Settings.ini")"; }

step "first start without Settings.ini: the default place is saved as it is"
rm "$folder/Settings.ini"
start
xdotool key alt+x
ended "Alt+X"
saved 'Left=0' "a first start"
saved 'Top=600' "a first start"

step "a saved place stays the same on every start"
printf '[Position]\r\nLeft=300\r\nTop=200\r\n' > "$folder/Settings.ini"
for run in 1 2; do
  start
  xdotool key alt+x
  ended "Alt+X"
  saved 'Left=300' "start $run"
  saved 'Top=200' "start $run"
done

step "SIGTERM, SIGHUP and SIGINT close the window the normal way"
for signal in TERM HUP INT; do
  printf '[Model]\r\nLastModel=5\r\n' > "$folder/Settings.ini"
  start
  xdotool key End
  sleep 0.3
  kill -"$signal" "$program"
  ended "SIG$signal"
  saved 'LastModel=64' "SIG$signal"
done

step "a UTF-16 Settings.ini: its values reach the line, and it stays UTF-16"
# As Notepad saves "Unicode"; the foreign line holds what code page 1251 lacks.
{ printf '\xff\xfe'; printf '[Чужой]\r\nИмя=日本語\r\n[Model]\r\nLastModel=11\r\n[String]\r\nString=ж\r\n' |
  iconv -f UTF-8 -t UTF-16LE; } >"$folder/Settings.ini"
start
xdotool key Next
sleep 0.3
xdotool key c
sleep 0.3
line=$(xclip -o -selection clipboard)
[ "$line" = "ж 0 0 GUNJEEP" ] || fail "clipboard with a UTF-16 file holds '$line'"
xdotool key alt+x
ended "Alt+X"
[ "$(head -c 2 "$folder/Settings.ini" | od -An -tx1 | tr -d ' ')" = fffe ] || fail "no longer UTF-16"
settings=$(tail -c +3 "$folder/Settings.ini" | iconv -f UTF-16LE -t UTF-8 | tr -d '\r')
for expected in '[Чужой]' 'Имя=日本語' LastModel=20 'String=ж' SearchMode=1; do
  grep -qxF "$expected" <<<"$settings" || fail "$expected not in the UTF-16 file: $settings"
done

step "a refused settings write: the error box names the program that was started"
"$folder/korvalen" >"$work/korvalen2.log" 2>&1 &
program=$!
pids+=("$program")
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Korvalen 1.1$' | head -n 1) || fail "no window"
chmod a-w "$folder/Settings.ini"
before=$(md5sum < "$folder/Settings.ini")
xdotool windowactivate --sync "$window"
sleep 0.3
xdotool key alt+x
timeout 20 xdotool search --sync --onlyvisible --name '^korvalen$' >/dev/null || fail "no error box captioned korvalen"
xdotool key Return
timeout 10 tail --pid="$program" -f /dev/null || fail "still running after the error box"
[ "$(md5sum < "$folder/Settings.ini")" = "$before" ] || fail "a read-only Settings.ini was changed"
chmod u+w "$folder/Settings.ini"
[ -e "$XDG_CONFIG_HOME" ] && fail "a writable folder's settings went to the user's folder"

# A folder that refuses writes to everyone, root included: a read-only bind
# mount of the install. Writes to the install itself show through it.
readonly_folder=$work/readonly
mkdir "$readonly_folder"
if ! mount --bind "$folder" "$readonly_folder" 2>/dev/null; then
  echo "-- skipped the read-only folder: a bind mount needs root"
else
  mounts+=("$readonly_folder")
  mount -o remount,bind,ro "$readonly_folder" || fail "cannot make the bind mount read-only"
  folder=$readonly_folder  # for start()
  console_line() { "$readonly_folder/korvalen" A; }

  step "a read-only folder with Settings.ini: its values first, then the user's own file"
  printf '[Model]\r\nAngle=45\r\n[String]\r\nString=first\r\n' > "$work/korvalen/Settings.ini"
  before=$(md5sum < "$work/korvalen/Settings.ini")
  [[ "$(console_line)" =~ ^first\ [0-9]+\ 45\ [A-Z0-9]+$ ]] || fail "console line without the folder's values: $(console_line)"
  start
  xdotool key End
  sleep 0.3
  xdotool key alt+x
  ended "Alt+X in a read-only folder"
  [ "$(md5sum < "$work/korvalen/Settings.ini")" = "$before" ] || fail "the read-only folder's Settings.ini changed"
  settings=$(tr -d '\r' < "$user_settings") || fail "no $user_settings"
  for expected in LastModel=64 String=first Angle=45; do
    grep -qx "$expected" <<<"$settings" || fail "$expected not in the user's file: $settings"
  done
  [ "$(stat -c %a "$XDG_CONFIG_HOME")" = 700 ] || fail "the settings folder is open to others"
  printf '[String]\r\nString=second\r\n' > "$work/korvalen/Settings.ini"
  [[ "$(console_line)" =~ ^first\ [0-9]+\ 45\ [A-Z0-9]+$ ]] || fail "console line not from the user's file: $(console_line)"

  step "a read-only folder without Settings.ini: the warning, then the user's own file"
  rm "$work/korvalen/Settings.ini"
  rm -rf "$XDG_CONFIG_HOME"
  [[ "$(console_line)" =~ ^[0-9]+\ 0\ [A-Z0-9]+$ ]] || fail "console line with no file: $(console_line)"
  start  # answers the missing-file warning
  xdotool key alt+x
  ended "Alt+X in a read-only folder without a file"
  [ ! -e "$work/korvalen/Settings.ini" ] || fail "a file appeared in the read-only folder"
  grep -qx Top=600 < <(tr -d '\r' < "$user_settings") || fail "the user's file was not made"
fi
folder=$work/korvalen

# The window's frame as the X server has it: left, top, right and bottom
# edges, in the server's pixels.
frame_edges() {
  local id=$1 fl fr ft fb x y w h
  for _ in $(seq 100); do xprop -id "$id" _NET_FRAME_EXTENTS | grep -q '=' && break; sleep 0.1; done
  read -r fl fr ft fb < <(xprop -id "$id" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  x=$(xwininfo -id "$id" | awk '/Absolute upper-left X/ {print $4}')
  y=$(xwininfo -id "$id" | awk '/Absolute upper-left Y/ {print $4}')
  w=$(xwininfo -id "$id" | awk '/Width/ {print $2}')
  h=$(xwininfo -id "$id" | awk '/Height/ {print $2}')
  echo "$((x - fl)) $((y - ft)) $((x + w + fr)) $((y + h + fb))"
}
# A fresh start shows the whole window on the screen, and closing saves the
# place it was shown at, in the window's own pixels (scale: server pixels to one).
whole_window_on_a_fresh_start() {
  local what=$1 width=$2 height=$3 scale=$4 left top right bottom
  rm -f "$folder/Settings.ini"
  start
  read -r left top right bottom < <(frame_edges "$window")
  [ "$left" -ge 0 ] && [ "$top" -ge 0 ] && [ "$right" -le "$width" ] && [ "$bottom" -le "$height" ] ||
    fail "$what: frame from $left,$top to $right,$bottom on a screen of ${width}x${height}"
  # Moved up just into the screen; the frame's scaled edges may round by a pixel.
  [ "$bottom" -gt $((height - 2 * scale)) ] || fail "$what: moved further than into the screen, bottom at $bottom"
  xdotool key alt+x
  ended "Alt+X"
  saved "Left=$((left / scale))" "$what"
  saved "Top=$((top / scale))" "$what"
}

step "a fresh start at 200 % on 1280 x 1024: the whole window on the screen"
QT_SCALE_FACTOR=2 whole_window_on_a_fresh_start "at 200 %" 1280 1024 2

step "a fresh start on an 800 x 600 screen: the whole window on the screen"
start_x_session 800x600 small
whole_window_on_a_fresh_start "on 800 x 600" 800 600 1

echo "1 passed, 0 failed"
