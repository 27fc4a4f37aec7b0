#!/usr/bin/env bash
# Window start-up to first paint, with CPU time, page faults and peak memory,
# all in alternating runs under the same X server (Xvfb, started here when
# there is no display), ratios against floors measured in the same run.
#
# With the 64 sample pictures, against three floors: a bare Qt window of the
# same size; the same with one editable combo box, the first text and text
# input any such window pays; and the same with the main window's controls
# alone (the angle box with its items and text, the remap list showing a
# caption, as the Windows probe's floor has them), what Qt takes for the
# controls the window must have. Goals: at most 1.10 times the controls
# alone; no more memory than they take and the sample pictures.
#
# With the largest picture set the check allows (64 pictures of 512 x 512 at
# 24 bits), against the samples: the first paint waits only for the checks of
# every file and the picture shown. Goals: at most 1.10 times the samples'
# first paint; peak memory within the samples' and a few such pictures (3 MiB
# each, decoded and masked), never the whole set decoded (48 MiB).
#
# Moving through all 64 models of that set with Page Down and Page Up, a key
# every 40 ms as a held key repeats: the main thread's time for a change of
# model and for a repaint (the same for the samples beside it). Goal: a change
# no slower than before the pictures were decoded on demand (bench/picture_draw
# gives the draw alone).
#
# Where weston is installed, the same as a Wayland client against an X11
# client, each against the controls floor run the same way. Goal: the Wayland
# window's first paint and memory those of the X11 one, as it loads no GL.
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
runtime=$(mktemp -d)
cleanup() {
  [ -n "${weston:-}" ] && kill "$weston" 2>/dev/null
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$folder" "$runtime"
}
trap cleanup EXIT
cp -r "$build/app/Data" "$folder/"
cp "$here/../app/Settings.ini" "$folder/"
# The largest set the check allows: every sample's name, 512 x 512 at 24 bits
# (a 54-byte header, then rows of noise, every byte a valid pixel).
large=$folder/large
mkdir -p "$large/Data"
cp "$here/../app/Settings.ini" "$large/"
for picture in "$folder"/Data/*; do
  { printf 'BM\x36\x00\x0c\x00\x00\x00\x00\x00\x36\x00\x00\x00\x28\x00\x00\x00\x00\x02\x00\x00\x00\x02\x00\x00'
    printf '\x01\x00\x18\x00\x00\x00\x00\x00\x00\x00\x0c\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00'
    head -c 786432 /dev/urandom; } >"$large/Data/${picture##*/}"
done

if [ -z "${DISPLAY:-}" ]; then
  exec 3>"$folder/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 100); do [ -s "$folder/display" ] && break; sleep 0.1; done
  export DISPLAY=:$(cat "$folder/display")
fi
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
probe=$build/bench/startup_probe

echo "== against the main window's controls alone (Qt's own for those controls), a bare window and the same"
echo "   with one editable combo box (Qt's first fonts and input method)"
"$build/bench/spawn_ratio" "$runs" -- "$probe" korvalen "$folder" \
  -- "$probe" controls -- "$probe" bare -- "$probe" text

echo "== the largest picture set the check allows against the samples, and against the controls alone"
"$build/bench/spawn_ratio" "$runs" -- "$probe" korvalen "$large" -- "$probe" korvalen "$folder" -- "$probe" controls

echo "== Page Down through the 64 models and Page Up back: the largest set, then the samples"
"$probe" keys "$large"
"$probe" keys "$folder"

if command -v weston >/dev/null; then
  chmod 700 "$runtime"
  XDG_RUNTIME_DIR=$runtime weston --backend=headless-backend.so --socket=bench --idle-time=0 >/dev/null 2>&1 &
  weston=$!
  for _ in $(seq 100); do [ -S "$runtime/bench" ] && break; sleep 0.1; done
  echo "== as a Wayland client (headless weston) against an X11 client, and the controls alone each way"
  echo "   (the controls with no GL buffer integration, as the window asks for itself)"
  XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=bench "$build/bench/spawn_ratio" "$runs" \
    -- /usr/bin/env QT_QPA_PLATFORM=wayland "$probe" korvalen "$folder" \
    -- /usr/bin/env QT_QPA_PLATFORM=xcb "$probe" korvalen "$folder" \
    -- /usr/bin/env QT_QPA_PLATFORM=wayland QT_WAYLAND_CLIENT_BUFFER_INTEGRATION=none "$probe" controls \
    -- /usr/bin/env QT_QPA_PLATFORM=xcb "$probe" controls 2>/dev/null
fi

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
