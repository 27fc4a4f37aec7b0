#!/usr/bin/env bash
# How long a picture takes to draw as the window keeps it (24 bits, the one
# shown also masked at 32), against the 32-bit form every picture was kept in
# before, in the same run: a repaint and a change of model, onto both forms a
# window's surface comes in; then the memory of either form. Once for the 64
# sample pictures, once for 64 made-up pictures of 512 x 512.
# Goals: a repaint at most 1.15 times the 32-bit form's, and the pictures'
# memory at most 0.8 times it (measured 1.01-1.13 and 0.77-0.79, both sets).
# A change of model holds none here: it makes the masked 32-bit copy of the
# picture it shows, 2.5-7.9 times the 32-bit form's draw.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${BUILD:-$here/out/build}

cmake -S "$here/.." -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVALEN_TESTS=OFF >/dev/null
cmake --build "$build" --target picture_draw sample_data >/dev/null
export QT_QPA_PLATFORM=offscreen
echo "== the 64 sample pictures"
"$build/bench/picture_draw" "$build/app/Data" 2>/dev/null
echo "== 64 pictures of 512 x 512"
"$build/bench/picture_draw" 2>/dev/null
