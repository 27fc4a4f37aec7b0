#!/usr/bin/env bash
# The installed portable folder under a real X server and window manager,
# driven as a user would: keys, clipboard, a Russian layout, pixels, closing.
#
#   main_window_e2e.sh BUILD_DIR
set -euo pipefail
. "$(dirname "$0")/x_session.sh"
. "$(dirname "$0")/window_steps.sh"
run_program() { exec "$folder/korvalen" "$@"; }
settings_text() { tr -d '\r' <"$1"; }
begin_window_test "$1"
# Where settings go when the program's folder may not be written; never the
# tester's own.
export XDG_CONFIG_HOME=$work/config
user_settings=$XDG_CONFIG_HOME/korvalen/Settings.ini
user_settings_folder=$XDG_CONFIG_HOME
printf '[Mine]\r\nNote=kept\r\n[Position]\r\nLeft=200\r\nTop=150\r\n[Model]\r\nLastModel=11\r\n' > "$folder/Settings.ini"

step "no display: one line on standard error and a failure exit"
set +e
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$folder/korvalen" >"$work/out" 2>"$work/err"
status=$?
set -e
[ "$status" -ne 0 ] || fail "exit code 0 without a display"
[ "$(wc -l < "$work/err")" -eq 1 ] || fail "expected one line, got: $(cat "$work/err")"
grep -q 'no display' "$work/err" || fail "unclear message: $(cat "$work/err")"

step "a display that cannot be opened: one line on standard error saying why, exit code 1"
for display in DISPLAY=:199 WAYLAND_DISPLAY=korvalen-e2e-none; do
  status=0
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$display" "$folder/korvalen" >"$work/out" 2>"$work/err" || status=$?
  [ "$status" -eq 1 ] || fail "$display: exit code $status: $(cat "$work/err")"
  [ "$(wc -l < "$work/err")" -eq 1 ] || fail "$display: expected one line, got: $(cat "$work/err")"
  grep -q '^korvalen: cannot open the window: ' "$work/err" || fail "$display: unclear message: $(cat "$work/err")"
done

step "Wayland alone: a Wayland client, which says once that it may neither keep its place nor stay on top"
mkdir -m 700 "$work/runtime"
XDG_RUNTIME_DIR=$work/runtime weston --backend=headless-backend.so --socket=korvalen-e2e --idle-time=0 \
  >"$work/weston.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -S "$work/runtime/korvalen-e2e" ] && break; sleep 0.1; done
[ -S "$work/runtime/korvalen-e2e" ] || fail "weston did not start: $(cat "$work/weston.log")"
printf '[Model]\r\nLastModel=5\r\n' > "$folder/Settings.ini"
env -u DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$work/runtime" WAYLAND_DISPLAY=korvalen-e2e "$folder/korvalen" \
  >"$work/korvalen.log" 2>"$work/wayland.err" &
program=$!
pids+=("$program")
# Qt loads its shell plugin as it shows the first window, and decides on its
# buffers there: the window is up once the plugin is mapped.
for _ in $(seq 600); do grep -q '/libxdg-shell\.so$' "/proc/$program/maps" 2>/dev/null && break; sleep 0.1; done
grep -q '/libxdg-shell\.so$' "/proc/$program/maps" ||
  fail "no window on Wayland within 60 s: $(cat "$work/wayland.err")"
# It draws no OpenGL: no GL driver, no LLVM.
gl=$(grep -oE '/[^/]*(EGL_mesa|_dri|LLVM)[^/]*$' "/proc/$program/maps" | sort -u | tr '\n' ' ') || true
[ -z "$gl" ] || fail "the Wayland window loaded a GL stack: $gl"
kill -TERM "$program"
ended "SIGTERM on Wayland" "$work/korvalen.log" "$work/wayland.err"
[ "$(wc -l < "$work/wayland.err")" -eq 1 ] && grep -q 'as a Wayland client' "$work/wayland.err" ||
  fail "on Wayland, standard error holds: $(cat "$work/wayland.err")"
saved 'Angle=0' "SIGTERM on Wayland"
printf '[Mine]\r\nNote=kept\r\n[Position]\r\nLeft=200\r\nTop=150\r\n[Model]\r\nLastModel=11\r\n' > "$folder/Settings.ini"

step "X server and window manager"
start_x_session 1280x1024 main
unset WAYLAND_DISPLAY QT_QPA_PLATFORM
setxkbmap -layout us
start

step "the window's class is the menu entry's StartupWMClass"
xprop -id "$window" WM_CLASS | grep -q '= "korvalen", "Korvalen"$' || fail "$(xprop -id "$window" WM_CLASS)"

step "window at its saved place, 162 x 311, always on top"
sized_and_on_top
read -r left top _ < <(frame_edges "$window")
[ "$left,$top" = 200,150 ] || fail "frame at $left,$top"

step "Page Down, then C: the line of the traced event"
traced_line "0 0 GUNJEEP" "clipboard holds"
[ "$(xclip -o -selection primary)" = "0 0 GUNJEEP" ] ||
  fail "the primary selection, for the middle button, holds '$(xclip -o -selection primary)'"

tab_cycle_step fast
picture_box_step
dialog_filled_in_step tpl "tpl 7 90 GUNJEEP"
invalid_remap_step Tab ctrl+a
dialog_at_the_left_edge_step

russian_layout_step Cyrillic_yeru "tpl 7 90 GUNJEEP"   # the S key: slow mode
step "that Alt+X closed with exit code 0 and the settings are saved"
saved_on_close LastModel=20 SearchMode=2 Left=200 Top=150 String=tpl Remap=7 Angle=90
setxkbmap -layout us

start
alt_x_in_the_cleared_angle_box_step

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
  key_drawn End
  kill -"$signal" "$program"
  ended "SIG$signal"
  saved 'LastModel=64' "SIG$signal"
done

step "a clipboard manager running: the copied line outlives the window"
"$1/tests/clipboard_manager" >"$work/manager.log" 2>&1 &
manager=$!
pids+=("$manager")
for _ in $(seq 50); do grep -q ready "$work/manager.log" && break; sleep 0.1; done
grep -q ready "$work/manager.log" || fail "the clipboard manager did not start: $(cat "$work/manager.log")"
start
xdotool key End
copied "0 0 ZCX5" "clipboard before closing holds"
xdotool key alt+x
ended "Alt+X with a clipboard manager"
line=$(timeout 5 xclip -o -selection clipboard 2>&1) || line="(nothing: $line)"
[ "$line" = "0 0 ZCX5" ] || fail "after closing, with a clipboard manager, the clipboard holds '$line'"
kill "$manager"
wait "$manager" 2>/dev/null || true

step "no clipboard manager: the line is gone with the window, as the README says"
start
xdotool key Home
copied "0 0 ALFA" "clipboard before closing holds"
xdotool key alt+x
ended "Alt+X without a clipboard manager"
timeout 5 xclip -o -selection clipboard >/dev/null 2>&1 && fail "the clipboard still holds a line: a manager after all?"

step "a signal while a start-up message box is open: the box closes, exit code 0, the settings saved"
for signal in TERM HUP INT; do
  rm -f "$folder/Settings.ini"
  launch
  box=$(timeout 60 xdotool search --sync --onlyvisible --name '^Ошибка$' | head -n 1) || fail "no missing-file warning"
  focused "$box"
  kill -"$signal" "$program"
  ended "SIG$signal with the missing-file warning open"
  saved 'LastModel=1' "SIG$signal with the missing-file warning open"
done
step "a signal while the box about a file too large to read is open: that file is not written over"
truncate -s 17M "$folder/Settings.ini"
before=$(md5sum < "$folder/Settings.ini")
launch
box=$(timeout 60 xdotool search --sync --onlyvisible --name '^Ошибка$' | head -n 1) || fail "no message about the large file"
focused "$box"
kill -TERM "$program"
ended "SIGTERM with the message about the large file open"
[ "$(md5sum < "$folder/Settings.ini")" = "$before" ] || fail "the file too large to read was written over"
rm "$folder/Settings.ini"

utf16_settings_step

step "a refused settings write: the error box names the program that was started"
launch "$work/korvalen2.log"
find_window
chmod a-w "$folder/Settings.ini"
before=$(md5sum < "$folder/Settings.ini")
activate "$window"
xdotool key alt+x
answer_box '^korvalen$' "no error box captioned korvalen"
gone "the error box" 10
[ "$(md5sum < "$folder/Settings.ini")" = "$before" ] || fail "a read-only Settings.ini was changed"
chmod u+w "$folder/Settings.ini"
[ -e "$XDG_CONFIG_HOME" ] && fail "a writable folder's settings went to the user's folder"

if read_only_folder; then
  read_only_with_settings_step
  [ "$(stat -c %a "$XDG_CONFIG_HOME")" = 700 ] || fail "the settings folder is open to others"
  read_only_without_settings_step
  folder=$writable
fi

# Closing saves the place the window was shown at, in the server's pixels at
# every scale (scale: server pixels to one of the window's); a frame edge of
# one server pixel is half of the window's at 200 %, so the place Qt knows may
# lie up to a pixel short of the server's.
whole_window_saved() {
  local what=$1 width=$2 height=$3 scale=$4 key shown value
  whole_window_on_a_fresh_start "$what" "$width" "$height" $((2 * scale))
  for key in Left Top; do
    [ "$key" = Left ] && shown=$shown_left || shown=$shown_top
    value=$(settings_text "$folder/Settings.ini" | sed -n "s/^$key=//p")
    [ -n "$value" ] && [ $((shown - value)) -ge 0 ] && [ $((shown - value)) -lt "$scale" ] ||
      fail "$key=$value saved $what, the frame shown at $shown: $(settings_text "$folder/Settings.ini")"
  done
}

step "a fresh start at 200 % on 1280 x 1024: the whole window on the screen"
QT_SCALE_FACTOR=2 whole_window_saved "at 200 %" 1280 1024 2

step "a fresh start on an 800 x 600 screen: the whole window on the screen"
start_x_session 800x600 small
whole_window_saved "on 800 x 600" 800 600 1

echo "1 passed, 0 failed"
