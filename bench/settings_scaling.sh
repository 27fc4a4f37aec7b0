#!/usr/bin/env bash
# Load and save of Settings.ini against the file's size (settings_scaling.cpp):
# files of 1 MB and 16 MB, per megabyte, with a count of their line breaks as
# the floor. Goal: the 16 MB file costs at most 1.3 times per megabyte what
# the 1 MB one does (measured 1.24 on a loaded 8-core machine).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${BUILD:-$here/out/build}
cmake -S "$here/.." -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVALEN_TESTS=OFF >/dev/null
cmake --build "$build" --target settings_scaling >/dev/null
"$build/bench/settings_scaling"
