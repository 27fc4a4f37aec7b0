#!/usr/bin/env bash
# Window start-up to first paint, with the 64 sample pictures: the window
# program's own start (style, translations, icon, signal handling, the main
# window), ended at its first paint. Against three floors under the same X
# server (Xvfb, started here when there is no display), alternately, with peak
# memory: a bare Qt window of the same size; the same with one editable combo
# box, the first text and text input any such window pays; and the same with
# the main window's controls alone, what Qt takes for the controls the window
# must have. Goals: at most 1.15 times the bare window and 1.1 times the combo
# box; no more memory than the program took before.
#
# Then what starting the window through korvalen adds: korvalen handing its
# process to the window program, against the window program started directly.
# Goal: under 1 ms. It is one more program start, so it is bounded below by
# what the machine takes for one exec; the last run measures that too.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${BUILD:-$here/out/build}
runs=${RUNS:-60}

cmake -S "$here/.." -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVALEN_TESTS=OFF >/dev/null
cmake --build "$build" --target korvalen startup_probe spawn_ratio sample_data floor_line_dynamic exec_floor >/dev/null

folder=$(mktemp -d)
cleanup() { [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null; rm -rf "$folder"; }
trap cleanup EXIT
cp -r "$build/app/Data" "$folder/"
cp "$here/../app/Settings.ini" "$folder/"

if [ -z "${DISPLAY:-}" ]; then
  exec 3>"$folder/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 100); do [ -s "$folder/display" ] && break; sleep 0.1; done
  export DISPLAY=:$(cat "$folder/display")
fi
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

echo "== against a bare window, the same with one editable combo box (Qt's first fonts and input method),"
echo "   and the same with the main window's controls alone (Qt's own for those controls)"
"$build/bench/spawn_ratio" "$runs" -- "$build/bench/startup_probe" korvalen "$folder" \
  -- "$build/bench/startup_probe" bare -- "$build/bench/startup_probe" text -- "$build/bench/startup_probe" controls

# korvalen passes its arguments on, so the probe, put in the window program's
# place, sees the same arguments either way.
cp "$build/app/korvalen" "$folder/"
cp "$build/bench/startup_probe" "$folder/korvalen-window"
echo "== the window started by korvalen against the window program started directly"
"$build/bench/spawn_ratio" "$runs" -- "$folder/korvalen" korvalen "$folder" -- "$folder/korvalen-window" korvalen "$folder"
# The same with a program that only prints a line in the window program's
# place: the cost korvalen adds, without the window's own noise; and against a
# static C program that only hands over, the floor of any hand-over.
lines=$(mktemp -d)
trap 'cleanup; rm -rf "$lines"' EXIT
cp "$build/app/korvalen" "$lines/"
cp "$build/bench/floor_line_dynamic" "$lines/korvalen-window"
echo "== korvalen handing over to a program that only prints a line, against that program started directly,"
echo "   and against a static C program that only hands over to it"
"$build/bench/spawn_ratio" $((runs * 10)) -- "$lines/korvalen" -- "$lines/korvalen-window" \
  -- "$build/bench/exec_floor" "$lines/korvalen-window"
