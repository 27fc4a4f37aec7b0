# The tests of the Windows build, run under Wine through the toolchain's
# CMAKE_CROSSCOMPILING_EMULATOR.

# Debian ships GoogleTest for Windows only as sources (package googletest).
set(KORVALEN_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources, built for the target")
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${KORVALEN_GTEST_SOURCE} ${CMAKE_CURRENT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
# Its code is not held to this project's warnings.
set_target_properties(gtest gtest_main PROPERTIES COMPILE_OPTIONS "-w")

# Run from the Linux build's ctest, the tests of a directory use the Wine
# prefix that its fixture makes once (see windows_build.cmake).
set(KORVALEN_WINE_PREFIX "" CACHE PATH "The Linux build's Wine prefix for these tests, if it runs them")
function(korvalen_in_wine_prefix)
  if(NOT KORVALEN_WINE_PREFIX)
    return()
  endif()
  get_property(tests DIRECTORY PROPERTY TESTS)
  set_property(TEST ${tests} APPEND PROPERTY FIXTURES_REQUIRED windows_prefix)
  set_property(TEST ${tests} APPEND PROPERTY ENVIRONMENT WINEPREFIX=${KORVALEN_WINE_PREFIX})
endfunction()

# The tests reach their data and the program through the build's absolute
# paths: under Wine a path from / is one on the drive that maps /.
function(korvalen_test name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE korvalen_core korvalen_platform gtest_main)
  target_compile_definitions(${name} PRIVATE
    KORVALEN_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data"
    KORVALEN_PROGRAM="$<TARGET_FILE:korvalen>")
  # One test per program: every Wine start costs a quarter of a second.
  add_test(NAME windows.${name} COMMAND ${name})
  set_tests_properties(windows.${name} PROPERTIES TIMEOUT 600)
endfunction()

korvalen_test(core_tests ${core_test_sources})
target_compile_definitions(core_tests PRIVATE KORVALEN_SHIPPED_SETTINGS="${PROJECT_SOURCE_DIR}/app/Settings.ini")
korvalen_test(platform_tests
  platform/capped_read_test.cpp
  platform/files_test.cpp
  platform/first_argument_test.cpp
  platform/folder_lookup_test.cpp
  platform/in_place_test.cpp
  platform/profile_reader_windows_test.cpp
  platform/settings_file_test.cpp
  platform/settings_location_test.cpp
  platform/temporary_name_test.cpp
)
korvalen_test(console_tests app/console_line_test.cpp app/process_windows.cpp)
target_link_libraries(console_tests PRIVATE korvalen_console)
add_dependencies(console_tests korvalen)
korvalen_test(ui_logic_tests ${ui_logic_test_sources})
target_link_libraries(ui_logic_tests PRIVATE korvalen_ui_logic)
add_subdirectory(win32)

# Scripts call the console line in loops: it starts with kernel32 and the C
# runtime alone, the window's DLLs coming by delay load in window mode only.
add_test(NAME windows.ConsoleLineStartsWithNoWindowDll COMMAND ${CMAKE_COMMAND}
  -DOBJDUMP=${CMAKE_OBJDUMP} -DPROGRAM=$<TARGET_FILE:korvalen> -DALLOWED=KERNEL32.dll,msvcrt.dll
  -P ${CMAKE_CURRENT_SOURCE_DIR}/load_time_imports.cmake)
korvalen_in_wine_prefix()
