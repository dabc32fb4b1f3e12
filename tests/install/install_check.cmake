# cmake --install BUILD --prefix WORK/prefix, then checks the installed files
# and runs WORK/prefix/bin/jewelry --headless --autoplay 1 from WORK/elsewhere:
# one paid order, with the content data read from the prefix.
set(prefix ${WORK}/prefix)
set(elsewhere ${WORK}/elsewhere)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${elsewhere})

execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix}
                OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "install failed (${result}):\n${output}\n${errors}")
endif()

foreach(file bin/jewelry share/applications/jewelry.desktop share/icons/hicolor/256x256/apps/jewelry.png)
  if(NOT EXISTS ${prefix}/${file})
    message(FATAL_ERROR "not installed: ${file}\n${output}")
  endif()
endforeach()
file(GLOB data RELATIVE ${prefix}/share/jewelry/data ${prefix}/share/jewelry/data/*)
if(NOT data)
  message(FATAL_ERROR "no content data in ${prefix}/share/jewelry/data")
endif()
file(READ ${prefix}/share/icons/hicolor/256x256/apps/jewelry.png signature LIMIT 8 HEX)
if(NOT signature STREQUAL "89504e470d0a1a0a")
  message(FATAL_ERROR "the icon is not a PNG (starts with ${signature})")
endif()
file(READ ${prefix}/share/applications/jewelry.desktop entry)
if(NOT entry MATCHES "\nExec=${prefix}/bin/jewelry\n" OR NOT entry MATCHES "\nIcon=jewelry\n")
  message(FATAL_ERROR "the desktop entry does not start the installed game:\n${entry}")
endif()

execute_process(COMMAND ${prefix}/bin/jewelry --headless --autoplay 1 --data-dir ${WORK}/state
                WORKING_DIRECTORY ${elsewhere}
                OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the installed game ended with ${result}:\n${output}\n${errors}")
endif()
if(NOT output MATCHES "order 1: level 1, contour [0-9]+, coins [1-9][0-9]*, ")
  message(FATAL_ERROR "the installed game paid no order:\n${output}\n${errors}")
endif()
file(REAL_PATH ${prefix}/share/jewelry/data installed)
string(FIND "${errors}" "Content data: ${installed}" at)
if(at LESS 0)
  message(FATAL_ERROR "the installed game did not read ${installed}:\n${errors}")
endif()
message(STATUS "installed into ${prefix}; ${output}")
