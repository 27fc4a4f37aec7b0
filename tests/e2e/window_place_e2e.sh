#!/usr/bin/env bash
# The window's saved place where the toolkit cannot take it as it is: a
# Wayland session, which never tells a window its place, and a screen at
# 200 %, where Qt's pixels are two of the screen's. The file holds screen
# pixels, the same at every scale, and a session that cannot know the place
# keeps the one it started with.
#
#   window_place_e2e.sh BUILD_DIR
set -euo pipefail
. "$(dirname "$0")/x_session.sh"
. "$(dirname "$0")/window_steps.sh"
program_env=()
run_program() { exec env "${program_env[@]}" "$folder/korvalen" "$@"; }
settings_text() { tr -d '\r' <"$1"; }
begin_window_test "$1"

step "Wayland alone: the place the window started with is the one saved"
mkdir -m 700 "$work/runtime"
XDG_RUNTIME_DIR=$work/runtime weston --backend=headless-backend.so --socket=korvalen-place --idle-time=0 \
  >"$work/weston.log" 2>&1 &
pids+=($!)
until_true 20 test -S "$work/runtime/korvalen-place" || fail "weston did not start: $(cat "$work/weston.log")"
printf '[Position]\r\nLeft=300\r\nTop=200\r\n[Model]\r\nLastModel=5\r\n' > "$folder/Settings.ini"
# The client's side of the protocol shows when the window has drawn itself
# (a buffer attached to its surface): the program is running by then.
program_env=(-u DISPLAY -u QT_QPA_PLATFORM WAYLAND_DEBUG=client XDG_RUNTIME_DIR="$work/runtime"
  WAYLAND_DISPLAY=korvalen-place)
launch "$work/wayland.log"
until_true 60 grep -q 'wl_surface@[0-9]*\.attach(wl_buffer' "$work/wayland.log" ||
  fail "the window never drew itself on Wayland"
kill -TERM "$program"
ended "SIGTERM on Wayland"
saved 'Angle=0' "SIGTERM on Wayland"  # written at closing, so the place below is the save's
saved 'Left=300' "SIGTERM on Wayland"
saved 'Top=200' "SIGTERM on Wayland"

# The frame's top-left corner on the X server, in its pixels.
frame_place() { frame_edges "$window" | cut -d ' ' -f 1,2; }
frame_at() { [ "$(frame_place)" = "$1" ]; }
frame_not_at() { ! frame_at "$1"; }

step "X server and window manager, 1600 x 1200"
unset WAYLAND_DISPLAY
start_x_session 1600x1200 scaled
# Each way of asking Qt for 200 %: the desktop's font resolution, and Qt's own
# factor.
for scale in QT_SCALE_FACTOR Xft.dpi; do
  step "200 % by $scale: opens at the saved screen pixels, saves where it is on the screen"
  if [ "$scale" = Xft.dpi ]; then
    xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "$(printf 'Xft.dpi:\t192\n')"
    program_env=(-u QT_SCALE_FACTOR)
  else
    xprop -root -remove RESOURCE_MANAGER
    program_env=(QT_SCALE_FACTOR=2)
  fi
  printf '[Position]\r\nLeft=400\r\nTop=380\r\n[Model]\r\nLastModel=5\r\n' > "$folder/Settings.ini"
  launch
  find_window
  size=$(xwininfo -id "$window" | awk '/Width/ {w=$2} /Height/ {h=$2} END {print w "x" h}')
  [ "$size" = 324x622 ] || fail "$scale: client area $size, not 200 %"
  until_true 20 frame_at "400 380" || fail "$scale: the frame is at $(frame_place), not at the saved 400 380"
  # The user moves it; what is saved is where the screen has it then.
  xdotool windowmove "$window" 610 150
  until_true 20 frame_not_at "400 380" || fail "$scale: the window did not move from 400 380"
  read -r left top < <(frame_place)
  kill -TERM "$program"
  ended "SIGTERM at 200 % ($scale)"
  saved "Left=$left" "SIGTERM at 200 % ($scale)"
  saved "Top=$top" "SIGTERM at 200 % ($scale)"
done
echo "window place end-to-end: all passed"
