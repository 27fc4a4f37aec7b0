#!/usr/bin/env bash
# Runs a command with an X server of its own (Xvfb on a free display), a
# window manager and a Wine prefix started on that display, for Windows
# programs under Wine that make real windows. (A prefix whose wine server
# started without a display makes no windows at all.)
#   with_display.sh COMMAND [ARGUMENTS...]
# KORVALEN_SCREEN gives the screen's size and depth (1280x1024x24 unless set).
set -euo pipefail
work=$(mktemp -d)
pids=()
cleanup() {
  [ "${WINEPREFIX:-}" = "$work/wine" ] && wineserver -k 2>/dev/null || true
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
exec 3>"$work/display"
# -noreset: otherwise the server resets when its last client (the probe
# below) leaves, and a client connecting then, openbox, is refused.
Xvfb -displayfd 3 -screen 0 "${KORVALEN_SCREEN:-1280x1024x24}" -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
pids+=($!)
exec 3>&-
for _ in $(seq 200); do [ "$(tail -c 1 "$work/display" 2>/dev/null | od -An -c | tr -d ' ')" = '\n' ] && break; sleep 0.1; done
export DISPLAY=:$(head -n 1 "$work/display")
openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
for _ in $(seq 200); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.1; done
export WINEPREFIX=$work/wine WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
wineboot -i >"$work/wineboot.log" 2>&1 || echo "with_display.sh: wineboot failed: $(cat "$work/wineboot.log")" >&2
status=0
"$@" || status=$?
[ "$status" -eq 0 ] || echo "with_display.sh: $1 ended with $status" >&2
exit "$status"
