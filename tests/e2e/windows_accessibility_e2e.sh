#!/usr/bin/env bash
# The installed korvalen.exe under Wine as a screen reader reads it: the
# tree and its events through MSAA, read by a small Win32 program
# (tests/win32/accessible_tree.cpp) in the same Wine session.
#
#   windows_accessibility_e2e.sh WINDOWS_BUILD_DIR
set -euo pipefail
here=$(dirname "$0")
. "$here/x_session.sh"
. "$here/window_steps.sh"
. "$here/wine_session.sh"
build=$1
run_program() { exec wine "$folder/korvalen.exe" "$@"; }
settings_text() { iconv -f CP1251 -t UTF-8 "$1" | tr -d '\r'; }
before_cleanup() { [ -n "${WINEPREFIX:-}" ] && wineserver -k 2>/dev/null || true; }
begin_window_test "$build"
reader=$build/tests/win32/accessible_tree.exe
[ -f "$reader" ] || fail "no $reader"
printf '[Model]\r\nLastModel=11\r\n' > "$folder/Settings.ini"
read_tree() { timeout 60 wine "$reader" tree "$1" 2>"$work/reader.err" | tr -d '\r'; }

step "X server and window manager"
start_x_session 1280x1024 a11y
setxkbmap -layout us

step "a Wine prefix of its own"
start_wine_prefix
start

# expect_tree WHICH LABEL: the tree of the window WHICH is the table on
# standard input.
expect_tree() {
  read_tree "$1" >"$work/tree" || fail "$2: the tree could not be read: $(cat "$work/reader.err" "$work/tree")"
  echo "$2:"
  sed 's/^/    /' "$work/tree"
  diff -u - "$work/tree" >"$work/tree.diff" || fail "$2 differs from the table: $(cat "$work/tree.diff")"
}

# events UNTIL KEYS...: the events after KEYS, until one holds UNTIL.
events() {
  local until=$1
  shift
  : >"$work/events"
  timeout 60 wine "$reader" events main "$until" >"$work/events.raw" 2>"$work/reader.err" &
  local reading=$!
  for _ in $(seq 300); do grep -q '^ready' "$work/events.raw" 2>/dev/null && break; sleep 0.1; done
  grep -q '^ready' "$work/events.raw" || fail "the event reader did not start: $(cat "$work/reader.err")"
  xdotool key "$@"
  wait "$reading" || fail "no event with '$until': $(tr -d '\r' <"$work/events.raw")"
  tr -d '\r' <"$work/events.raw" | grep -v '^ready$' >"$work/events"
}

step "the main window: every control named, described, valued; the picture box named by the model"
expect_tree main "main window" <<'EOF'
graphic | COPCAR | Модель № 11 (COPCAR) |
push button | О программе | О программе |
client | Угол поворота |  | [ComboBox]
text | Угол поворота |  | 0 [Edit]
client | Строка-шаблон | Шаблон = пусто Цвет = 0 Угол = 0 | [Button]
client | В буфер | 0 0 COPCAR | [Button]
client | Модель | Модель № 11 (COPCAR) | Модель № 11 (COPCAR) [msctls_trackbar32]
client | Цвет (remap) |  | [ComboBoxEx32]
client | Цвет (remap) |  | [ComboBox]
text | Цвет (remap) |  | 0 - обычный [Edit]
client | Случайно: быстрая |  | [Button]
client | Случайно: медленная |  | [Button]
client | Случайно: любая |  | [Button]
client | Случайный выбор модели |  | [KorvalenPanel]
client | Случайный выбор |  | [Button]
EOF

step "Page Down: the slider's value, the picture box's name, as events"
events "name | graphic | GUNJEEP" Next
echo "events after Page Down:"
sed 's/^/    /' "$work/events"
grep -qF "value | client | Модель | Модель № 20 (GUNJEEP) | Модель № 20 (GUNJEEP)" "$work/events" ||
  fail "after Page Down, no value change of the slider"

step "the template dialog: each box named, with its hint and its limit"
open_dialog
expect_tree dialog "template dialog" <<'EOF'
text | Шаблон | Строка-шаблон. Можно оставить пустой. Не более 200 знаков. | [Edit]
text | Цвет (remap) | Цвет модели. Допустимые значения - [0..35], пусто и "RND". Не более 3 знаков. | 0 [Edit]
text | Угол поворота | Угол поворота. Диапазон - [0..360] и пусто. Не более 3 знаков. | 0 [Edit]
client | Справка |  | [Button]
client | Да |  | [Button]
client | Отмена |  | [Button]
client | шаблон |  | [Static]
client | цвет (remap) |  | [Static]
client | угол |  | [Static]
EOF
xdotool key Escape
for _ in $(seq 100); do xdotool search --onlyvisible --name '^Строка$' >/dev/null 2>&1 || break; sleep 0.1; done
xdotool search --onlyvisible --name '^Строка$' >/dev/null 2>&1 && fail "the dialog stayed after Esc"
xdotool windowactivate --sync "$window"

step "R: the model drawn is announced, and the tree says the same"
events "name | graphic |" r
echo "events after R:"
sed 's/^/    /' "$work/events"
read_tree main >"$work/tree"
model=$(sed -n 's/^graphic | \([^ ]*\) | .*/\1/p' "$work/tree")
[ -n "$model" ] || fail "no picture box in the tree: $(cat "$work/tree")"
grep -qF "name | graphic | $model |" "$work/events" || fail "announced a model other than the tree's $model"
grep -qE "^client \| Модель \| Модель № [0-9]+ \($model\) \|" "$work/tree" ||
  fail "the slider does not say $model: $(grep Модель "$work/tree")"

step "closed with Alt+X"
xdotool key alt+x
for _ in $(seq 100); do kill -0 "$program" 2>/dev/null || break; sleep 0.1; done
kill -0 "$program" 2>/dev/null && fail "still running after Alt+X"
echo "PASS"
