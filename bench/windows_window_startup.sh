#!/usr/bin/env bash
# The Windows window's start under Wine until it and each of its controls (a
# window of its own) has painted, in alternating runs (the same program, by
# wine, on the same X server) so that load on the shared machine falls on all
# alike: korvalen with the 64 sample pictures, korvalen with the largest
# picture set the check allows (64 pictures of 512 x 512 at 24 bits), a bare
# Win32 window of the same size and style, and the bare window with the main
# window's common controls alone (the angle box with its items and text, the
# remap list showing a caption, as the Linux floor has them). Those controls
# cost 1.5 to 1.8 times the bare window, which is Wine's and comctl32's price,
# not the program's. Then CPU time, page faults and peak memory of the same
# four (bench/spawn_ratio around wine).
# Goals: korvalen at most 1.10 times the controls alone; the largest set at
# most 1.10 times the samples, its peak memory within the samples' and a few
# shown pictures, never the whole set decoded (48 MiB).
#
#   bench/windows_window_startup.sh [RUNS]    (BUILD: a Linux build folder)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${BUILD:-$here/out/build}
runs=${1:-${RUNS:-30}}

cmake -S "$here/.." -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVALEN_TESTS=OFF \
  -DKORVALEN_WINDOWS_TESTS=OFF >/dev/null
cmake --build "$build" --target sample_pictures spawn_ratio >/dev/null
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
# Every sample's name, 512 x 512 at 24 bits: a 54-byte header, then rows of
# noise, every byte a valid pixel.
mkdir -p "$work/large/Data"
cp "$here/../app/Settings.ini" "$work/large/"
for picture in "$work"/folder/Data/*; do
  { printf 'BM\x36\x00\x0c\x00\x00\x00\x00\x00\x36\x00\x00\x00\x28\x00\x00\x00\x00\x02\x00\x00\x00\x02\x00\x00'
    printf '\x01\x00\x18\x00\x00\x00\x00\x00\x00\x00\x0c\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00'
    head -c 786432 /dev/urandom; } >"$work/large/Data/${picture##*/}"
done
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
large=$(winepath -w "$work/large/")
now() { date +%s%N; }
kinds=(korvalen large bare controls)
for kind in "${kinds[@]}"; do : >"$work/$kind.wall"; : >"$work/$kind.inside"; done
command_of() {
  case $1 in
    korvalen) echo korvalen "$folder" ;;
    large) echo korvalen "$large" ;;
    *) echo "$1" ;;
  esac
}
wine "$probe" bare >/dev/null 2>&1  # warm the file cache
wine "$probe" korvalen "$folder" >/dev/null 2>&1
wine "$probe" korvalen "$large" >/dev/null 2>&1
for _ in $(seq "$runs"); do
  for kind in "${kinds[@]}"; do
    start=$(now)
    # shellcheck disable=SC2046 # the folders hold no blanks
    inside=$(wine "$probe" $(command_of "$kind") 2>/dev/null)
    echo $(( ($(now) - start) / 1000 )) >>"$work/$kind.wall"
    echo "${inside//$'\r'/}" >>"$work/$kind.inside"
  done
done
median() { sort -n "$1" | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }
report() {
  local what=$1 k l b c
  k=$(median "$work/korvalen.$what"); l=$(median "$work/large.$what")
  b=$(median "$work/bare.$what"); c=$(median "$work/controls.$what")
  awk -v k="$k" -v l="$l" -v b="$b" -v c="$c" -v what="$2" 'BEGIN {
    printf "%s: korvalen %.1f ms, the same common controls alone %.1f ms, ratio %.2f (goal <= 1.10)\n", what, k / 1000, c / 1000, k / c
    printf "  the largest picture set %.1f ms, ratio to the samples %.2f (goal <= 1.10)\n", l / 1000, l / k
    printf "  the bare window: %.1f ms; the controls alone %.2f of it, korvalen %.2f\n", b / 1000, c / b, k / b }'
}
echo "== $runs alternating runs each, medians"
report wall "whole run (wine start to every window painted, and exit)"
report inside "process start to every window painted"
echo "== CPU time, page faults and peak memory (of the process wine starts), alternating runs"
"$build/bench/spawn_ratio" "$runs" -- "$(command -v wine)" "$probe" korvalen "$large" \
  -- "$(command -v wine)" "$probe" korvalen "$folder" -- "$(command -v wine)" "$probe" controls
