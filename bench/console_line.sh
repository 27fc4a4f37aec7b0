#!/usr/bin/env bash
# Per-invocation cost of `korvalen A` against two C programs that only print a
# line, one linked dynamically and one statically, all built here in one
# Release build and timed alternately. The static floor is the least a process
# that prints a line can cost; the dynamic one adds the loader and libc.so.
# Goal: ratio at most 1.15 against the static floor.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${BUILD:-$here/out/build}
runs=${RUNS:-400}

cmake -S "$here/.." -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVALEN_TESTS=OFF >/dev/null
cmake --build "$build" --target korvalen floor_line_dynamic floor_line_static spawn_ratio >/dev/null

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cp "$build/app/korvalen" "$folder/"
printf '[Model]\r\nAngle=90\r\n[String]\r\nString=abc\r\nAngEmpty=0\r\nRemEmpty=0\r\n' > "$folder/Settings.ini"

"$build/bench/spawn_ratio" "$runs" -- "$folder/korvalen" A \
  -- "$build/bench/floor_line_static" -- "$build/bench/floor_line_dynamic"
