# stored(KEY OUT_VAR): the value of KEY in ${DATA}/prefs.db, read with the
# sqlite3 tool ${SQLITE3}; an unreadable store stops the check.
function(stored key out_var)
  execute_process(COMMAND ${SQLITE3} ${DATA}/prefs.db "SELECT value FROM prefs WHERE key = '${key}'"
                  OUTPUT_VARIABLE value RESULT_VARIABLE result OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "could not read ${key} from ${DATA}/prefs.db")
  endif()
  set(${out_var} "${value}" PARENT_SCOPE)
endfunction()
