# Cross-builds the 64-bit Windows program with Debian's mingw-w64 (the posix
# threads variant: GoogleTest needs std::mutex, which the win32 variant lacks).
#   cmake -S . -B build-windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
set(KORVALEN_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
