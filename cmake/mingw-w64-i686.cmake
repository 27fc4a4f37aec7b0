# Cross-builds the 32-bit Windows program; see mingw-w64-x86_64.cmake. Its tests
# need a 32-bit Wine (wine32), which Debian installs only with the i386
# architecture enabled.
set(KORVALEN_MINGW_TRIPLET i686-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR x86)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
