#!/usr/bin/env bash
# The installed program as a screen reader reads it: a D-Bus session with
# the accessibility bus, turned on as a screen reader turns it on, and the
# tree and its events read through AT-SPI (accessibility_tree.py).
#
#   accessibility_e2e.sh BUILD_DIR
set -euo pipefail
# A session bus of the test's own, which ends with it; the accessibility bus
# is started from it on demand, as on a desktop.
if [ -z "${KORVALEN_E2E_SESSION_BUS:-}" ]; then
  exec env KORVALEN_E2E_SESSION_BUS=1 dbus-run-session -- "$0" "$@"
fi
here=$(dirname "$0")
. "$here/x_session.sh"
. "$here/window_steps.sh"
run_program() { exec "$folder/korvalen" "$@"; }
settings_text() { tr -d '\r' <"$1"; }
begin_window_test "$1"
export XDG_CONFIG_HOME=$work/config
printf '[Model]\r\nLastModel=11\r\n' > "$folder/Settings.ini"
reader() { timeout 60 /usr/bin/python3 "$here/accessibility_tree.py" "$@"; }

step "the accessibility bus, turned on"
unset QT_LINUX_ACCESSIBILITY_ALWAYS_ON QT_ACCESSIBILITY NO_AT_BRIDGE
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
  string:org.a11y.Status string:IsEnabled variant:boolean:true >/dev/null || fail "no accessibility bus"
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress |
  grep -q 'unix:' || fail "the accessibility bus has no address"

step "X server and window manager"
start_x_session 1280x1024 a11y
unset WAYLAND_DISPLAY QT_QPA_PLATFORM
setxkbmap -layout us
start

# expect_tree TITLE LABEL: the tree of TITLE is the table on standard input.
expect_tree() {
  reader tree "$1" >"$work/tree" || fail "$2: the tree could not be read"
  echo "$2:"
  sed 's/^/    /' "$work/tree"
  diff -u - "$work/tree" >"$work/tree.diff" || fail "$2 differs from the table: $(cat "$work/tree.diff")"
}

step "the main window: every control named, described, valued; the picture box named by the model"
expect_tree "$window_title" "main window" <<'EOF'
combo box | Угол поворота |  | 0
push button | О программе | О программе |
push button | Строка-шаблон | Шаблон = пусто Цвет = 0 Угол = 0 |
push button | В буфер | 0 0 COPCAR |
slider | Модель | Модель № 11 (COPCAR) | 11
combo box | Цвет (remap) |  | 0 - обычный
panel | Случайный выбор модели |  |
push button | Случайный выбор |  |
radio button | Случайно: быстрая |  |
radio button | Случайно: медленная |  |
radio button | Случайно: любая |  |
image | COPCAR | Модель № 11 (COPCAR) |
EOF

step "Page Down: the slider's value and description, the picture box's name, as events"
reader events "$window_title" "accessible-name | image | GUNJEEP" Next >"$work/events" ||
  fail "after Page Down: $(cat "$work/events")"
echo "events after Page Down:"
sed 's/^/    /' "$work/events"
for line in "object:property-change:accessible-value | slider | Модель | 20" \
  "object:property-change:accessible-description | slider | Модель | Модель № 20 (GUNJEEP)" \
  "object:property-change:accessible-name | image | GUNJEEP"; do
  grep -qF "$line" "$work/events" || fail "after Page Down, no '$line'"
done
reader tree "$window_title" | grep -qxF 'slider | Модель | Модель № 20 (GUNJEEP) | 20' ||
  fail "the slider after Page Down: $(reader tree "$window_title" | grep slider)"

step "the template dialog: each box named, with its hint and its limit"
open_dialog
expect_tree '^Строка$' "template dialog" <<'EOF'
text | Шаблон | Строка-шаблон. Можно оставить пустой. Не более 200 знаков. |
label | шаблон |  |
text | Цвет (remap) | Цвет модели. Допустимые значения - [0..35], пусто и "RND". Не более 3 знаков. | 0
label | цвет (remap) |  |
text | Угол поворота | Угол поворота. Диапазон - [0..360] и пусто. Не более 3 знаков. | 0
label | угол |  |
push button | Справка |  |
push button | Да |  |
push button | Отмена |  |
EOF
xdotool key Escape
for _ in $(seq 100); do xdotool search --onlyvisible --name '^Строка$' >/dev/null 2>&1 || break; sleep 0.1; done
xdotool search --onlyvisible --name '^Строка$' >/dev/null 2>&1 && fail "the dialog stayed after Esc"

step "R: the model drawn is announced, and the tree says the same"
reader events "$window_title" "accessible-name | image |" r >"$work/events" || fail "after R: $(cat "$work/events")"
echo "events after R:"
sed 's/^/    /' "$work/events"
reader tree "$window_title" >"$work/tree"
model=$(sed -n 's/^image | \([^ ]*\) | .*/\1/p' "$work/tree")
grep -qF "object:property-change:accessible-name | image | $model" "$work/events" ||
  fail "announced a model other than the tree's $model"
grep -qE "^slider \| Модель \| Модель № [0-9]+ \($model\) \| [0-9]+\$" "$work/tree" ||
  fail "the slider does not say $model: $(grep slider "$work/tree")"
grep -qE "^push button \| В буфер \| 0 [0-9]+ $model \|" "$work/tree" ||
  fail "Button1 does not tell the line with $model: $(grep 'В буфер' "$work/tree")"

step "closed with Alt+X"
xdotool key alt+x
for _ in $(seq 100); do kill -0 "$program" 2>/dev/null || break; sleep 0.1; done
kill -0 "$program" 2>/dev/null && fail "still running after Alt+X"
echo "PASS"
