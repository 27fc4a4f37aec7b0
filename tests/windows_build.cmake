# Part of the Linux build: cross-builds the Windows program and its tests into
# <build>/windows and registers one test that runs them under Wine.
option(KORVALEN_WINDOWS_TESTS "Cross-build the Windows program and run its tests under Wine" ON)
if(NOT KORVALEN_WINDOWS_TESTS)
  return()
endif()
find_program(KORVALEN_MINGW_CXX x86_64-w64-mingw32-g++-posix)
find_program(KORVALEN_WINE wine)
if(NOT KORVALEN_MINGW_CXX OR NOT KORVALEN_WINE)
  message(FATAL_ERROR "The Windows tests need mingw-w64 and Wine: run tools/install-deps, "
                      "or leave them out with -DKORVALEN_WINDOWS_TESTS=OFF")
endif()

include(ExternalProject)
ExternalProject_Add(windows_build
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${PROJECT_BINARY_DIR}/windows
  CMAKE_ARGS
    -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/mingw-w64-x86_64.cmake
    -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}
    -DKORVALEN_WERROR=${KORVALEN_WERROR}
    # The sample pictures, for the window's install and its end-to-end test.
    -DKORVALEN_PICTURE_TOOL=$<TARGET_FILE:sample_pictures>
  DEPENDS sample_pictures
  # The sources are this project's own: rebuild whenever the Linux build runs.
  BUILD_ALWAYS ON
  INSTALL_COMMAND "")

add_test(NAME WindowsTests COMMAND ${PROJECT_SOURCE_DIR}/tools/windows-tests ${PROJECT_BINARY_DIR}/windows)
set_tests_properties(WindowsTests PROPERTIES TIMEOUT 1200)
