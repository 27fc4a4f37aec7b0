# Sourced by the end-to-end scripts of the two windows (and, for its helpers,
# the package's): what a user does and sees the same way in the Linux window
# and in korvalen.exe under Wine. A script defines its launcher before it calls
# begin_window_test:
#   run_program ARGUMENTS...   runs the installed program in $folder in
#                              place of the shell (exec), so that the
#                              background's $! is the program's own process
#   settings_text FILE         a Settings.ini as UTF-8 text, without its \r
# and sets user_settings (where the settings go when $folder refuses writes)
# and user_settings_folder (what to remove to leave the user with none) before
# the read-only folder's steps. It may redefine before_cleanup and after_fail.

before_cleanup() { :; }
after_fail() { :; }
fail() {
  echo "FAIL: $*" >&2
  after_fail
  exit 1
}
step() { echo "-- $*"; }

# until_true SECONDS COMMAND...: COMMAND succeeds within SECONDS (asked
# every tenth of a second); false if it never did.
until_true() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}
# focused ID: the X server sends the keys to the window ID (or a window of
# its own inside it), so that a key pressed next reaches it.
has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
focused() { until_true 20 has_focus "$1" || fail "the keyboard focus is not on window $1 but $(xdotool getwindowfocus)"; }
# activate ID: the window ID activated, with the keyboard's focus.
activate() {
  xdotool windowactivate --sync "$1" 2>/dev/null || true
  focused "$1"
}
visible() { xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }
not_visible() { ! visible "$1"; }
# closed NAME WHAT: no window named NAME (a pattern) is shown any more after
# WHAT, within 20 s.
closed() { until_true 20 not_visible "$1" || fail "$2"; }
# shot FILE: the main window's pixels, as a PPM, which holds nothing but them,
# so two shots of the same look are the same bytes.
shot() { import -window "$window" "$1"; }
# settled_shot FILE [BEFORE]: a shot of the window once two in a row are the
# same, and (given BEFORE) no longer the same as BEFORE: the window has drawn
# what a key changed, and nothing more is to come.
settled_shot() {
  local deadline=$((SECONDS + 30)) previous=$1.previous.ppm
  shot "$previous"
  while :; do
    shot "$1"
    if cmp -s "$previous" "$1" && { [ -z "${2:-}" ] || ! cmp -s "$2" "$1"; }; then
      rm -f "$previous"
      return 0
    fi
    [ "$SECONDS" -lt "$deadline" ] || { rm -f "$previous"; return 1; }
    mv "$1" "$previous"
    sleep 0.1
  done
}
# key_drawn KEY...: the keys pressed, and the window drawn with what they
# changed (a model moved to, the slider's thumb).
key_drawn() {
  settled_shot "$work/key-before.ppm" || fail "the window does not settle"
  xdotool key "$@"
  settled_shot "$work/key-after.ppm" "$work/key-before.ppm" || fail "the window did not change for the keys $*"
}

# begin_window_test BUILD_DIR: a temporary folder ($work) that the exit
# removes, with what it started ($pids) and mounted ($mounts), and the build
# installed into $folder.
begin_window_test() {
  work=$(mktemp -d)
  pids=()
  mounts=()
  trap window_test_cleanup EXIT
  cmake --install "$1" --prefix "$work/korvalen" >/dev/null
  folder=$work/korvalen
  # The window's title as the build makes it: the name and the version shown.
  local shown
  shown=$(sed -n 's/^#define KORVALEN_VERSION_SHOWN "\(.*\)"$/\1/p' "$1/generated/korvalen_version.h")
  [ -n "$shown" ] || fail "no version in $1/generated/korvalen_version.h"
  window_title="^Korvalen ${shown//./\\.}\$"
}
window_test_cleanup() {
  [ -n "${KEEP_E2E:-}" ] && { cat "$work"/*.log >&2; }
  before_cleanup
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for mount in "${mounts[@]}"; do umount -l "$mount" 2>/dev/null || true; done
  rm -rf "$work"
}

# Starts the program in the background as $program; its output goes to LOG
# ($work/korvalen.log unless given).
launch() {
  program_log=${1:-$work/korvalen.log}
  run_program >"$program_log" 2>&1 &
  program=$!
  pids+=("$program")
}
console_line() { (run_program A); }
# Waits for the main window, as $window.
find_window() {
  # A window going away while the search walks the tree (a message box just
  # answered) fails that search, not the next.
  window=""
  for _ in 1 2 3; do
    window=$(timeout 60 xdotool search --sync --onlyvisible --name "$window_title" 2>/dev/null | head -n 1) &&
      [ -n "$window" ] && break
    sleep 0.5
  done
  [ -n "$window" ] || fail "no window"
  # Framed by the window manager and shown: where it is to stay.
  until_true 20 framed "$window" || fail "the window manager does not frame the window"
}
framed() {
  xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '=' &&
    xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'
}
# Starts the program and waits for its window, active; answers the
# missing-file warning first when there is no Settings.ini.
start() {
  local warned=no
  [ -f "$folder/Settings.ini" ] || warned=yes
  launch
  if [ "$warned" = yes ]; then
    answer_box '^Ошибка$' "no missing-file warning"
  fi
  find_window
  activate "$window"
}
# answer_box NAME FAILURE: the message box named NAME (a pattern) shows, with
# the keyboard's focus; Return answers it, and it closes.
answer_box() {
  local box
  box=$(timeout 60 xdotool search --sync --onlyvisible --name "$1" 2>/dev/null | head -n 1) || fail "$2"
  [ -n "$box" ] || fail "$2"
  focused "$box"
  xdotool key Return
  closed "$1" "the box $1 is still open after Return"
}
# gone WHAT [SECONDS]: the program has ended after WHAT, however it ended.
gone() { timeout "${2:-20}" tail --pid="$program" -f /dev/null || fail "still running after $1"; }
# ended WHAT [LOG...]: the program has ended after WHAT, with exit code 0;
# a failure shows the LOG files, its standard output and error (by default
# the one launch wrote).
ended() {
  local status=0 what=$1
  shift
  gone "$what"
  wait "$program" || status=$?
  [ "$status" -eq 0 ] || fail "exit code $status after $what: $(cat "${@:-${program_log:-$work/korvalen.log}}")"
}
# close WHAT: Alt+X in the window; the program ends with exit code 0.
close() {
  activate "$window"
  xdotool key alt+x
  ended "Alt+X $1"
}
# saved LINE WHEN: Settings.ini in $folder holds LINE.
saved() { settings_text "$folder/Settings.ini" | grep -qxF "$1" || fail "$1 not saved after $2: $(settings_text "$folder/Settings.ini")"; }

# clipboard_cleared: the clipboard holds a text of the test's own, so that
# what the program copies next is seen as new.
clipboard_cleared() { printf 'cleared' | xclip -selection clipboard; }
clipboard_text() { timeout 5 xclip -o -selection clipboard 2>/dev/null; }
clipboard_changed() { [ "$(clipboard_text)" != cleared ]; }
# copied_by KEY EXPECTED MESSAGE: KEY copies the line, which is EXPECTED;
# MESSAGE leads the failure's text.
copied_by() {
  local line
  clipboard_cleared
  xdotool key "$1"
  until_true 20 clipboard_changed || true
  line=$(clipboard_text)
  [ "$line" = "$2" ] || fail "$3 '$line'"
}
# copied EXPECTED MESSAGE: C copies the line, which is EXPECTED.
copied() { copied_by c "$@"; }
# Page Down selects the event the trace holds; then C copies its line.
traced_line() {
  activate "$window"
  xdotool key Next
  copied "$1" "$2"
}

# The template dialog opened by its button, as $dialog.
open_dialog() {
  xdotool mousemove --window "$window" 110 76 click 1
  dialog=$(timeout 20 xdotool search --sync --onlyvisible --name '^Строка$' | head -n 1) || fail "no dialog"
  focused "$dialog"
}
# Enter has closed the dialog, and the line then copied is EXPECTED.
dialog_confirmed() {
  closed '^Строка$' "dialog still open after Да"
  activate "$window"
  copied "$1" "$2"
}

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

sized_and_on_top() {
  local width height
  width=$(xwininfo -id "$window" | awk '/Width/ {print $2}')
  height=$(xwininfo -id "$window" | awk '/Height/ {print $2}')
  [ "$width"x"$height" = 162x311 ] || fail "client area ${width}x${height}"
  xprop -id "$window" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE || fail "not always on top"
}

picture_box_step() {
  step "pixels of the picture box"
  import -window "$window" "$work/shot.png"
  pixel() { convert "$work/shot.png" -format "%[fx:int(255*p{$1,$2}.r)],%[fx:int(255*p{$1,$2}.g)],%[fx:int(255*p{$1,$2}.b)]" info:; }
  [ "$(pixel 1 1)" = 0,0,0 ] || fail "frame pixel $(pixel 1 1)"
  [ "$(pixel 2 2)" = 128,128,128 ] || fail "box pixel $(pixel 2 2)"
}

# dialog_filled_in_step TEXT EXPECTED: TEXT typed after the dialog's template,
# remap 7 and angle 90; Enter confirms, and the line is EXPECTED.
dialog_filled_in_step() {
  step "template dialog: opened by its button, filled in, confirmed with Enter"
  open_dialog
  xdotool key End
  xdotool type --delay 30 "$1"
  xdotool key Tab
  xdotool type --delay 30 7
  xdotool key Tab
  xdotool type --delay 30 90
  xdotool key Return
  dialog_confirmed "$2" "clipboard after the dialog holds"
}

# invalid_remap_step KEYS...: KEYS take the focus to the remap box with its
# text selected.
invalid_remap_step() {
  step "template dialog: an invalid remap shows the error, the dialog stays, Esc cancels"
  open_dialog
  xdotool key "$@"
  xdotool type --delay 30 99
  xdotool key Return
  answer_box '^Ошибка$' "no error box"
  visible '^Строка$' || fail "the dialog closed on an invalid remap"
  activate "$dialog"
  xdotool key Escape
  closed '^Строка$' "Esc did not cancel"
}

# The controls that Tab walks, with their places in the window's client area
# (left top width height), as the window's description has them.
declare -A control_place=(
  [angle]="72 32 57 24" [template]="72 64 81 25" [copy]="72 96 81 25" [slider]="5 140 150 30"
  [remaps]="8 173 145 25" [fast]="16 216 113 17" [slow]="16 232 113 17" [any]="16 248 113 17"
  [random]="14 271 132 25")
# looks_changed BEFORE AFTER NAME: the control NAME looks different in the two
# screenshots of the window; compared a pixel inside each edge, where the
# radio buttons' places meet.
looks_changed() {
  local x y w h
  read -r x y w h <<<"${control_place[$3]}"
  [ "$(compare -metric AE -crop "$((w - 2))x$((h - 2))+$((x + 1))+$((y + 1))" "$1" "$2" null: 2>&1)" != 0 ]
}
# changed_controls BEFORE AFTER: the controls that look different.
changed_controls() {
  local name
  for name in "${!control_place[@]}"; do
    if looks_changed "$1" "$2" "$name"; then echo "$name"; fi
  done | sort | tr '\n' ' '
}

# tab_reached NAME CHANGED AFTER: the control NAME is among the CHANGED ones,
# or looks in the shot AFTER as it did when it had the focus before
# (tab-NAME.ppm).
tab_reached() {
  [[ " $2" == *" $1 "* ]] || { [ -f "$work/tab-$1.ppm" ] && ! looks_changed "$work/tab-$1.ppm" "$3" "$1"; }
}

# tab_cycle_step RADIO: with the focus on the slider, Tab walks the controls in
# the designed order, the checked radio button RADIO (fast, slow, any) among
# them, twice round, the first round as the second. A Tab changes how the
# control it leaves and the one it reaches look, and no other; a control that
# keeps the look it had with the focus (Wine's angle box keeps its text
# selected) is to look as it did then.
tab_cycle_step() {
  step "Tab twice round from the slider, the checked radio button in both rounds"
  local cycle=(remaps "$1" random angle template copy slider) previous=slider next round name changed deadline
  activate "$window"
  xdotool mousemove 0 0  # no hint over the controls
  # A hint that was showing has gone.
  settled_shot "$work/tab-before.ppm" || fail "the window does not settle"
  for round in 1 2; do
    for next in "${cycle[@]}"; do
      xdotool key Tab
      # Every Tab changes the look of the control it leaves, the one it
      # reaches, or both: the shot once that is drawn.
      settled_shot "$work/tab-after.ppm" "$work/tab-before.ppm" ||
        fail "round $round: Tab from $previous to $next changed nothing within 30 s"
      # A box that keeps its text selected without the focus differs with it
      # only by its blinking caret: shot again, for up to a few blinks, until
      # it shows.
      deadline=$((SECONDS + 5))
      while :; do
        changed=$(changed_controls "$work/tab-before.ppm" "$work/tab-after.ppm")
        tab_reached "$next" "$changed" "$work/tab-after.ppm" || [ "$SECONDS" -ge "$deadline" ] && break
        sleep 0.1
        shot "$work/tab-after.ppm"
      done
      tab_reached "$next" "$changed" "$work/tab-after.ppm" ||
        fail "round $round: Tab from $previous did not reach $next (changed: $changed)"
      for name in $changed; do
        [ "$name" = "$previous" ] || [ "$name" = "$next" ] ||
          fail "round $round: Tab from $previous to $next changed $name too"
      done
      cp "$work/tab-after.ppm" "$work/tab-$next.ppm"
      mv "$work/tab-after.ppm" "$work/tab-before.ppm"
      previous=$next
    done
  done
}

# With the cleared angle box focused, Alt+X closes and types nothing into the
# box, so the empty angle is saved. The window is to be open, at its place.
alt_x_in_the_cleared_angle_box_step() {
  step "Alt+X in the cleared angle box: the angle saved empty"
  activate "$window"
  # The events reach the window in the order sent: the click's focus first.
  xdotool mousemove --window "$window" 90 44 click 1
  xdotool key ctrl+a BackSpace
  xdotool key alt+x
  ended "Alt+X in the cleared angle box"
  saved AngEmpty=1 "Alt+X in the cleared angle box"
  xdotool mousemove 0 0
}

# frame_at ID LEFT [TOP]: the frame's left (and top) edge is there.
frame_at() {
  local x y rest
  read -r x y rest < <(frame_edges "$1")
  [ "$x" = "$2" ] && { [ -z "${3:-}" ] || [ "$y" = "$3" ]; }
}
# frame_within ID WIDTH: the frame lies within a screen WIDTH wide.
frame_within() {
  local left top right rest
  read -r left top right rest < <(frame_edges "$1")
  [ "$left" -ge 0 ] && [ "$right" -le "$2" ]
}
# settled_edges ID: frame_edges once two readings in a row agree (the window
# manager and the program have done with a move).
settled_edges() {
  local before after deadline=$((SECONDS + 20))
  before=$(frame_edges "$1")
  while :; do
    sleep 0.1
    after=$(frame_edges "$1")
    [ "$after" = "$before" ] || [ "$SECONDS" -ge "$deadline" ] && break
    before=$after
  done
  echo "$after"
}

# The main window's frame moved to the screen's left edge, the dialog opened
# over it lies wholly on the screen; the window then goes back where it was.
dialog_at_the_left_edge_step() {
  step "template dialog: over a window at the screen's left edge, wholly on the screen"
  local left top right bottom shift_x shift_y now_x now_y rest screen_width dl dt dr db
  read -r left top right bottom < <(frame_edges "$window")
  # Moving a window places its frame by the window manager's rule: where the
  # frame lands for its own place tells how far that is from the place asked.
  xdotool windowmove --sync "$window" "$left" "$top" 2>/dev/null || true
  read -r now_x now_y rest < <(settled_edges "$window")
  shift_x=$((now_x - left)) shift_y=$((now_y - top))
  xdotool windowmove --sync "$window" $((-shift_x)) $((top - shift_y)) 2>/dev/null || true
  until_true 20 frame_at "$window" 0 || true
  read -r now_x rest < <(frame_edges "$window")
  [ "$now_x" -eq 0 ] || fail "the main window's frame did not reach the left edge: $now_x"
  open_dialog
  screen_width=$(xdpyinfo | awk '/dimensions:/ {split($2, size, "x"); print size[1]}')
  # The window manager may show it first where it was asked, the program then
  # move it into the screen.
  until_true 20 frame_within "$dialog" "$screen_width" || true
  read -r dl dt dr db < <(frame_edges "$dialog")
  [ "$dl" -ge 0 ] && [ "$dr" -le "$screen_width" ] ||
    fail "the dialog's frame spans x = $dl to $dr on a screen $screen_width wide"
  xdotool key Escape
  closed '^Строка$' "Esc did not close the dialog"
  xdotool windowmove --sync "$window" $((left - shift_x)) $((top - shift_y)) 2>/dev/null || true
  until_true 20 frame_at "$window" "$left" "$top" || true
  read -r now_x now_y rest < <(frame_edges "$window")
  [ "$now_x $now_y" = "$left $top" ] || fail "the main window did not go back to $left,$top: $now_x,$now_y"
}

# saved_on_close EXPECTED...: after the keys that closed the window, the
# program ends with exit code 0, Settings.ini holds every EXPECTED line, and
# the foreign section it began with is still first.
saved_on_close() {
  local settings expected
  ended "Alt+X"
  settings=$(settings_text "$folder/Settings.ini")
  for expected in "$@"; do
    grep -qxF "$expected" <<<"$settings" || fail "$expected not saved: $settings"
  done
  head -c 20 "$folder/Settings.ini" | cmp -s - <(printf '[Mine]\r\nNote=kept\r\n[') || fail "foreign section lost"
}

utf16_settings_step() {
  step "a UTF-16 Settings.ini: its values reach the line, and it stays UTF-16"
  local settings expected
  # As Notepad saves "Unicode"; the foreign line holds what code page 1251 lacks.
  { printf '\xff\xfe'
    printf '[Чужой]\r\nИмя=日本語\r\n[Position]\r\nLeft=200\r\nTop=150\r\n[Model]\r\nLastModel=11\r\n[String]\r\nString=ж\r\n' |
      iconv -f UTF-8 -t UTF-16LE; } >"$folder/Settings.ini"
  start
  traced_line "ж 0 0 GUNJEEP" "clipboard with a UTF-16 file holds"
  close "with a UTF-16 file"
  [ "$(head -c 2 "$folder/Settings.ini" | od -An -tx1 | tr -d ' ')" = fffe ] || fail "no longer UTF-16"
  settings=$(tail -c +3 "$folder/Settings.ini" | iconv -f UTF-16LE -t UTF-8 | tr -d '\r')
  for expected in '[Чужой]' 'Имя=日本語' LastModel=20 'String=ж' SearchMode=1 Left=200 Top=150; do
    grep -qxF "$expected" <<<"$settings" || fail "$expected not in the UTF-16 file: $settings"
  done
}

# A folder that refuses writes to everyone, root included: a read-only bind
# mount of the install, $folder from then on, the install itself $writable.
# Writes to the install show through it. False, with a line, where a bind
# mount is not allowed (it needs root).
read_only_folder() {
  local readonly_folder=$work/readonly
  mkdir "$readonly_folder"
  if ! mount --bind "$folder" "$readonly_folder" 2>/dev/null; then
    echo "-- skipped the read-only folder: a bind mount needs root"
    return 1
  fi
  mounts+=("$readonly_folder")
  mount -o remount,bind,ro "$readonly_folder" || fail "cannot make the bind mount read-only"
  writable=$folder
  folder=$readonly_folder
}

read_only_with_settings_step() {
  step "a read-only folder with Settings.ini: its values first, then the user's own file"
  local before settings expected
  printf '[Model]\r\nAngle=45\r\n[String]\r\nString=first\r\n' >"$writable/Settings.ini"
  before=$(md5sum <"$writable/Settings.ini")
  [[ "$(console_line)" =~ ^first\ [0-9]+\ 45\ [A-Z0-9]+$ ]] || fail "console line without the folder's values: $(console_line)"
  start
  xdotool key End
  close "in a read-only folder"
  [ "$(md5sum <"$writable/Settings.ini")" = "$before" ] || fail "the read-only folder's Settings.ini changed"
  settings=$(settings_text "$user_settings") || fail "no $user_settings"
  for expected in LastModel=64 String=first Angle=45; do
    grep -qx "$expected" <<<"$settings" || fail "$expected not in the user's file: $settings"
  done
  printf '[String]\r\nString=second\r\n' >"$writable/Settings.ini"
  [[ "$(console_line)" =~ ^first\ [0-9]+\ 45\ [A-Z0-9]+$ ]] || fail "console line not from the user's file: $(console_line)"
}

read_only_without_settings_step() {
  step "a read-only folder without Settings.ini: the warning, then the user's own file"
  rm "$writable/Settings.ini"
  rm -rf "$user_settings_folder"
  [[ "$(console_line)" =~ ^[0-9]+\ 0\ [A-Z0-9]+$ ]] || fail "console line with no file: $(console_line)"
  start  # answers the missing-file warning
  close "in a read-only folder without a file"
  [ ! -e "$writable/Settings.ini" ] || fail "a file appeared in the read-only folder"
  grep -qx Top=600 < <(settings_text "$user_settings") || fail "the user's file was not made"
}

# whole_window_on_a_fresh_start WHAT WIDTH HEIGHT SLACK: a start without
# Settings.ini shows the whole window on the screen of WIDTH x HEIGHT, moved
# up just into it (SLACK: how far the frame's bottom may stay above the
# screen's); Alt+X closes it. Its frame's left and top edges as shown, in the
# server's pixels, are $shown_left and $shown_top.
whole_window_on_a_fresh_start() {
  local what=$1 width=$2 height=$3 slack=$4 right bottom
  rm -f "$folder/Settings.ini"
  start
  read -r shown_left shown_top right bottom < <(frame_edges "$window")
  [ "$shown_left" -ge 0 ] && [ "$shown_top" -ge 0 ] && [ "$right" -le "$width" ] && [ "$bottom" -le "$height" ] ||
    fail "$what: frame from $shown_left,$shown_top to $right,$bottom on a screen of ${width}x${height}"
  [ "$bottom" -gt $((height - slack)) ] || fail "$what: moved further than into the screen, bottom at $bottom"
  close "$what"
}

# russian_layout_step LETTER LINE: with the window open and a Russian layout
# chosen now, the Cyrillic letter on the key of a command letter (LETTER:
# Cyrillic_yeru on S, slow; Cyrillic_a on F, fast) then the one on C copy
# LINE; Alt with the letter on X closes the window. The caller checks how it
# ended and chooses the US layout again.
russian_layout_step() {
  step "command letters and Alt+X under a Russian layout"
  setxkbmap -layout ru
  # Wine takes the new keymap in its own time, and nothing shows when it has:
  # the one wait here that no state can replace (without it, under load, the
  # C reached Wine as another key).
  sleep 0.5
  activate "$window"
  xdotool key "$1"
  copied_by Cyrillic_es "$2" "clipboard after the Russian C holds"
  xdotool key alt+Cyrillic_che
}
