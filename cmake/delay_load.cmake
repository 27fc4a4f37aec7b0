# Delay-loaded system DLLs for the Windows build.
#
# korvalen.exe holds the window, yet the console line, which scripts call in
# loops, needs nothing but kernel32. A DLL imported the usual way is loaded and
# initialised at every start, and user32's start is the dear one: it makes the
# process a GUI process (under Wine it starts the desktop process, about 100 ms
# a run). Imported through a delay-load library, a DLL is loaded at the first
# call into it, so only window mode pays for the window's DLLs.
#
# binutils' ld has no switch for this, but dlltool writes delay-load import
# libraries from a module definition, which is taken here from mingw-w64's
# own import library: every function it imports, under the name it exports.
#
#   korvalen_delay_loaded(<target name> <library> <DLL file name>)
# defines the imported static library <target name>, to link instead of
# <library>; whatever links one also needs the helper, delayimp.

find_program(KORVALEN_DLLTOOL NAMES ${KORVALEN_MINGW_TRIPLET}-dlltool REQUIRED)
find_program(KORVALEN_NM NAMES ${KORVALEN_MINGW_TRIPLET}-nm REQUIRED)

function(korvalen_delay_loaded target library dll)
  find_library(import_library_${library} NAMES lib${library}.a REQUIRED NO_CACHE)
  set(import_library ${import_library_${library}})
  set(dir ${CMAKE_BINARY_DIR}/delay-load)
  set(definition ${dir}/${library}.def)
  set(output ${dir}/lib${library}_delay.a)
  file(MAKE_DIRECTORY ${dir})
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION ${output})
  # Written afresh only when the import library changed: a new file would
  # relink every program at each configure.
  if(EXISTS ${output} AND NOT ${import_library} IS_NEWER_THAN ${output})
    return()
  endif()

  execute_process(COMMAND ${KORVALEN_NM} -g --defined-only ${import_library}
    OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${KORVALEN_NM} could not read ${import_library}")
  endif()
  string(REPLACE "\n" ";" lines "${symbols}")
  set(code "")
  set(imported "")
  foreach(line IN LISTS lines)
    if(line MATCHES " T ([^ ]+)$")
      list(APPEND code ${CMAKE_MATCH_1})
    elseif(line MATCHES " I __imp_([^ ]+)$")
      list(APPEND imported ${CMAKE_MATCH_1})
    endif()
  endforeach()
  # Functions only: a symbol with a call thunk as well as an import slot. Data
  # cannot be delay-loaded, and the window uses none.
  set(exports "")
  foreach(name IN LISTS imported)
    if(name IN_LIST code)
      # 32-bit names carry the C prefix; the definition names them without it.
      if(CMAKE_SIZEOF_VOID_P EQUAL 4)
        string(REGEX REPLACE "^_" "" name "${name}")
      endif()
      string(APPEND exports "  ${name}\n")
    endif()
  endforeach()
  if(exports STREQUAL "")
    message(FATAL_ERROR "no functions found in ${import_library}")
  endif()
  file(WRITE ${definition} "LIBRARY ${dll}\nEXPORTS\n${exports}")

  set(arguments --input-def ${definition} --dllname ${dll} --output-delaylib ${output})
  # 32-bit functions are exported by their plain names, imported by their
  # decorated ones (name@bytes).
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    list(APPEND arguments --kill-at)
  endif()
  execute_process(COMMAND ${KORVALEN_DLLTOOL} ${arguments} RESULT_VARIABLE status ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${KORVALEN_DLLTOOL} failed for ${dll}: ${errors}")
  endif()
endfunction()
