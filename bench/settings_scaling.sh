#!/usr/bin/env bash
# Load and save of Settings.ini against the file's size; see settings_scaling.cpp.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${BUILD:-$here/out/build}
cmake -S "$here/.." -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVALEN_TESTS=OFF >/dev/null
cmake --build "$build" --target settings_scaling >/dev/null
"$build/bench/settings_scaling"
