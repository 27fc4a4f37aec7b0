# Draws the icon file afresh and compares it with the committed one:
#   cmake -DTOOL=app_icon_file -DCOMMITTED=ui/win32/korvalen.ico -DOUTPUT=x.ico -P icon_up_to_date.cmake
execute_process(COMMAND ${TOOL} ${OUTPUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "app_icon_file failed: ${status}")
endif()
file(SHA256 ${OUTPUT} drawn)
file(SHA256 ${COMMITTED} committed)
if(NOT drawn STREQUAL committed)
  message(FATAL_ERROR "${COMMITTED} is not what the icon code draws: run app_icon_file ${COMMITTED}")
endif()
