#!/usr/bin/env bash
# The hints' timing with real pointer moves: every hint waits for the pointer
# to rest on its control, after a rest elsewhere, right after another hint,
# and after the pointer left the window and jumped straight back. When a hint
# appears is read off the X server: the tooltip is a window of its own, whose
# mapping the server reports to a watcher on the root window.
#
#   hints_e2e.sh BUILD_DIR            the Linux window
#   hints_e2e.sh WINDOWS_BUILD_DIR windows
#                                     korvalen.exe under Wine, the same moves
#                                     (Data/ from the install, or the Linux
#                                     build's sample pictures in DATA)
set -euo pipefail
. "$(dirname "$0")/x_session.sh"
. "$(dirname "$0")/window_steps.sh"
system=${2:-linux}
if [ "$system" = windows ]; then
  . "$(dirname "$0")/wine_session.sh"
  run_program() { exec wine "$folder/korvalen.exe" "$@"; }
  before_cleanup() { [ -n "${WINEPREFIX:-}" ] && wineserver -k 2>/dev/null || true; }
else
  run_program() { exec "$folder/korvalen" "$@"; }
fi
settings_text() { tr -d '\r' <"$1"; }
begin_window_test "$1"
[ -d "$folder/Data" ] || cp -r "${DATA:?no Data/ in the install: give the sample pictures in DATA}" "$folder/Data"
printf '[Position]\r\nLeft=200\r\nTop=150\r\n' > "$folder/Settings.ini"

step "X server and window manager"
start_x_session 800x600 hints
[ "$system" = windows ] && start_wine_prefix
launch
find_window
xdotool windowactivate --sync "$window"

# Every window the server maps or unmaps over the root, with the time it
# was heard of, in ms.
xev -root -event substructure 2>/dev/null | while IFS= read -r line; do
  case $line in
    MapNotify* | UnmapNotify*) kind=${line%% *} ;;
    *override\ YES* | *from_configure*)
      [ -n "${kind:-}" ] && echo "${EPOCHREALTIME/./} $kind ${line}" && kind=""
      ;;
  esac
done >"$work/mapped.log" &
pids+=($!)
now_us() { echo "${EPOCHREALTIME/./}"; }
# hint_after X Y WHAT: moves the pointer to window point X,Y at once and
# prints the ms until a tooltip window is mapped, failing with WHAT when none
# is within 20 s.
hint_after() {
  local start line
  start=$(now_us)
  xdotool mousemove --window "$window" "$1" "$2"
  for _ in $(seq 400); do
    line=$(awk -v t="$start" '$1 >= t && $2 == "MapNotify" && /override YES/ {print $1; exit}' "$work/mapped.log")
    [ -n "$line" ] && { echo $(((line - start) / 1000)); return; }
    sleep 0.05
  done
  fail "no hint $3"
}
# The hint shown has gone: the last tooltip event is an unmapping.
hint_gone() {
  for _ in $(seq 400); do
    [ "$(awk '{k=$2} END {print k}' "$work/mapped.log")" = UnmapNotify ] && return
    sleep 0.05
  done
  fail "the hint did not go $1"
}
# Shorter than the rest a hint waits for (500 ms) by more than the time the
# pointer's move takes; a loaded machine only makes the figures larger.
at_least=400
waited() {
  [ -n "$2" ] || exit 1  # hint_after failed, and said why
  echo "   $1: $2 ms"
  [ "$2" -ge "$at_least" ] || fail "the hint $1 came after $2 ms, not after the pointer's rest"
}

step "after a rest on the window's surface, on В буфер"
xdotool mousemove --window "$window" 150 300  # the panel's corner, with no hint
sleep 1                                       # the user's rest there
waited "after a rest" "$(hint_after 112 108 "on В буфер")"

step "right after that hint, on Строка.."
waited "after another hint" "$(hint_after 112 76 "on Строка.. after В буфер's")"

step "after leaving the window and jumping straight back onto Строка.."
xdotool mousemove 700 550
hint_gone "once the pointer left the window"
sleep 3  # the user's pause outside the window
waited "after leaving" "$(hint_after 112 76 "on Строка.. after a jump from outside")"

kill -TERM "$program"
ended "SIGTERM"
echo "hints end-to-end: all passed"
