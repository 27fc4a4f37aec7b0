#!/usr/bin/env bash
# Per-invocation cost of `korvalen.exe A` under Wine against a Windows program
# that only prints a line, both cross-built here in one Release build and
# started alike under Wine, timed alternately. Goal: ratio at most 1.3.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${BUILD:-$here/out/build}
windows=${WINDOWS_BUILD:-$here/out/windows}
runs=${RUNS:-150}

# The timer is a Linux program; it starts Wine for each run.
cmake -S "$here/.." -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVALEN_TESTS=OFF >/dev/null
cmake --build "$build" --target spawn_ratio >/dev/null
cmake -S "$here/.." -B "$windows" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVALEN_TESTS=OFF \
  -DCMAKE_TOOLCHAIN_FILE="$here/../cmake/mingw-w64-x86_64.cmake" >/dev/null
cmake --build "$windows" --target korvalen floor_line >/dev/null

folder=$(mktemp -d)
export WINEPREFIX=$folder/prefix WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
cleanup() {
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  rm -rf "$folder"
}
trap cleanup EXIT
mkdir "$folder/program" "$WINEPREFIX"
# Stripped, as the Windows folder holds it: Wine maps the whole image.
x86_64-w64-mingw32-strip -o "$folder/program/korvalen.exe" "$windows/app/korvalen.exe"
printf '[Model]\r\nAngle=90\r\n[String]\r\nString=abc\r\nAngEmpty=0\r\nRemEmpty=0\r\n' > "$folder/program/Settings.ini"
# One wine server for every run, as on a machine where Wine is in use.
wineserver -p
wineboot -i >/dev/null 2>&1

"$build/bench/spawn_ratio" "$runs" -- "$(command -v wine)" "$folder/program/korvalen.exe" A \
  -- "$(command -v wine)" "$windows/bench/floor_line.exe"
