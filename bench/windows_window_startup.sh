#!/usr/bin/env bash
# The Windows window's start under Wine, with the 64 sample pictures, until it
# and each of its controls (a window of its own) has painted, against a bare
# Win32 window of the same size and style started the same way (the same
# program, by wine, on the same X server), alternating runs so that load on
# the shared machine falls on both alike. A third program, the bare window
# with the main window's common controls alone, is the floor korvalen is held
# to: once every control's own paint is waited for, those controls alone cost
# 1.5 to 1.8 times the bare window, which is Wine's and comctl32's price, not
# the program's. Goal: korvalen at most 1.10 times that floor.
#
#   bench/windows_window_startup.sh [RUNS]    (BUILD: a Linux build folder)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${BUILD:-$here/out/build}
runs=${1:-${RUNS:-30}}

cmake -S "$here/.." -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVALEN_TESTS=OFF \
  -DKORVALEN_WINDOWS_TESTS=OFF >/dev/null
cmake --build "$build" --target sample_pictures >/dev/null
windows=$build/windows-bench
cmake -S "$here/.." -B "$windows" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVALEN_TESTS=OFF \
  -DCMAKE_TOOLCHAIN_FILE="$here/../cmake/mingw-w64-x86_64.cmake" >/dev/null
cmake --build "$windows" --target window_startup_probe >/dev/null

work=$(mktemp -d)
pids=()
cleanup() {
  wineserver -k 2>/dev/null || true
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
"$build/tools/sample_pictures" "$work/folder/Data" >/dev/null
cp "$here/../app/Settings.ini" "$work/folder/"
# Stripped, as korvalen.exe is in the Windows folder: Wine maps the whole image.
x86_64-w64-mingw32-strip -o "$work/folder/window_startup_probe.exe" "$windows/bench/window_startup_probe.exe"

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
pids+=($!)
exec 3>&-
for _ in $(seq 200); do [ "$(tail -c 1 "$work/display" 2>/dev/null | od -An -c | tr -d ' ')" = '\n' ] && break; sleep 0.1; done
export DISPLAY=:$(head -n 1 "$work/display")
openbox >/dev/null 2>&1 &
pids+=($!)
export WINEPREFIX=$work/wine WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
wineboot -i >/dev/null 2>&1
# The wine server stays up between runs, as it does on a desktop where Wine
# programs are started one after another.
wineserver -p 2>/dev/null || true

probe=$work/folder/window_startup_probe.exe
folder=$(winepath -w "$work/folder/")
now() { date +%s%N; }
: >"$work/korvalen.wall"; : >"$work/bare.wall"; : >"$work/controls.wall"
: >"$work/korvalen.inside"; : >"$work/bare.inside"; : >"$work/controls.inside"
wine "$probe" bare >/dev/null 2>&1  # warm the file cache
wine "$probe" korvalen "$folder" >/dev/null 2>&1
for _ in $(seq "$runs"); do
  for kind in korvalen bare controls; do
    start=$(now)
    if [ "$kind" = korvalen ]; then inside=$(wine "$probe" korvalen "$folder" 2>/dev/null); else inside=$(wine "$probe" "$kind" 2>/dev/null); fi
    echo $(( ($(now) - start) / 1000 )) >>"$work/$kind.wall"
    echo "${inside//$'\r'/}" >>"$work/$kind.inside"
  done
done
median() { sort -n "$1" | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }
report() {
  local what=$1 k b c
  k=$(median "$work/korvalen.$what"); b=$(median "$work/bare.$what"); c=$(median "$work/controls.$what")
  awk -v k="$k" -v b="$b" -v c="$c" -v what="$2" 'BEGIN {
    printf "%s: korvalen %.1f ms, the same common controls alone %.1f ms, ratio %.2f (goal <= 1.10)\n", what, k / 1000, c / 1000, k / c
    printf "  the bare window: %.1f ms; the controls alone %.2f of it, korvalen %.2f\n", b / 1000, c / b, k / b }'
}
echo "== $runs alternating runs each, medians"
report wall "whole run (wine start to every window painted, and exit)"
report inside "process start to every window painted"
