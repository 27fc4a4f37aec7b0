# Sourced by the Windows end-to-end scripts, after x_session.sh; they define
# work (their temporary folder) and fail.

# start_wine_prefix: a Wine prefix of the script's own in $work/wine, made
# now, so that nothing of the user's ~/.wine is read or changed.
start_wine_prefix() {
  export WINEPREFIX=$work/wine WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
  wineboot -i >"$work/wineboot.log" 2>&1 || fail "wineboot: $(cat "$work/wineboot.log")"
  # A caret that does not blink (the accessibility setting some users
  # choose): a box that keeps its text selected without the focus shows
  # that it has it by its caret alone, and a shot is to show it every time.
  wine reg add 'HKCU\Control Panel\Desktop' /v CursorBlinkRate /t REG_SZ /d -1 /f >>"$work/wineboot.log" 2>&1 ||
    fail "the caret's blink rate: $(cat "$work/wineboot.log")"
}

# windows_variable NAME: what Wine's cmd expands %NAME% to. Asked again for
# a few seconds: while the end of a session still winds Wine down, or just
# after the prefix is made, it may answer with nothing.
windows_variable() {
  local value=""
  for _ in 1 2 3 4 5; do
    value=$(wine cmd /c "echo %$1%" 2>/dev/null | tr -d '\r')
    [ -n "$value" ] && [ "$value" != "%$1%" ] && break
    value=""
    sleep 1
  done
  [ -n "$value" ] || fail "Wine gives no %$1%"
  printf '%s' "$value"
}
