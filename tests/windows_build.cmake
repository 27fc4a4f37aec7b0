# Part of the Linux build: cross-builds the Windows program and its tests into
# <build>/windows, whose tests this build's ctest runs under Wine.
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
    # Its tests, run from this build's ctest, in the prefix made below.
    -DKORVALEN_WINE_PREFIX=${PROJECT_BINARY_DIR}/windows-wine-prefix
  DEPENDS sample_pictures
  # The sources are this project's own: rebuild whenever the Linux build runs.
  BUILD_ALWAYS ON
  INSTALL_COMMAND "")

# Each Windows test is an entry of this build's own, with its own time and
# failure: ctest reads the Windows build's test list when it runs (it exists
# once that build has been made). They share one Wine prefix, made once by the
# fixture's first test and removed by its last.
set(wine_prefix ${PROJECT_BINARY_DIR}/windows-wine-prefix)
add_test(NAME windows.WinePrefix COMMAND ${PROJECT_SOURCE_DIR}/tools/wine-prefix make ${wine_prefix})
set_tests_properties(windows.WinePrefix PROPERTIES FIXTURES_SETUP windows_prefix TIMEOUT 300)
add_test(NAME windows.WinePrefixRemoved COMMAND ${PROJECT_SOURCE_DIR}/tools/wine-prefix remove ${wine_prefix})
set_tests_properties(windows.WinePrefixRemoved PROPERTIES FIXTURES_CLEANUP windows_prefix TIMEOUT 120)
set(windows_tests_file ${PROJECT_BINARY_DIR}/windows/CTestTestfile.cmake)
file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/windows_test_list.cmake CONTENT [[
if(EXISTS "@windows_tests_file@")
  subdirs("@PROJECT_BINARY_DIR@/windows")
else()
  add_test(windows.NotBuilt "@CMAKE_COMMAND@" -E echo "@windows_tests_file@ is missing: build first")
  set_tests_properties(windows.NotBuilt PROPERTIES WILL_FAIL ON)
endif()
]] @ONLY)
set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${CMAKE_CURRENT_BINARY_DIR}/windows_test_list.cmake)
