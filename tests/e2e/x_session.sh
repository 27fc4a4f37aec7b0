# Sourced by the end-to-end scripts, which define work (their temporary
# folder), pids (what their exit stops) and fail.

# start_x_session SIZE NAME: an X server of SIZE (800x600) on a free display
# with openbox on it, DISPLAY set to it; its logs are $work/*-NAME.log.
start_x_session() {
  local size=$1 name=$2 wm=""
  exec 3>"$work/display-$name"
  # -noreset: otherwise the server resets when its last client (the probe
  # below) leaves, and a client connecting then, openbox, is refused.
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset >"$work/xvfb-$name.log" 2>&1 &
  pids+=($!)
  exec 3>&-
  # Xvfb writes its display number, and a newline, once it accepts clients.
  for _ in $(seq 200); do
    [ "$(tail -c 1 "$work/display-$name" 2>/dev/null | od -An -c | tr -d ' ')" = '\n' ] && break
    sleep 0.1
  done
  export DISPLAY=:$(head -n 1 "$work/display-$name")
  xdpyinfo >/dev/null 2>&1 || fail "the X server ($size) did not start: $(cat "$work/xvfb-$name.log")"
  openbox >"$work/openbox-$name.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && { wm=up; break; }
    sleep 0.1
  done
  [ -n "$wm" ] || fail "openbox did not start ($size): $(cat "$work/openbox-$name.log")"
}
