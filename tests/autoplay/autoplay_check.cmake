# Runs `GAME --headless --autoplay N --data-dir DATA` twice and checks the
# order lines the bot prints ("order 1: level 1, contour 0, coins 51, 16.3 s").

function(play orders out_var)
  execute_process(COMMAND ${GAME} --headless --autoplay ${orders} --data-dir ${DATA}
                  OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the game ended with ${result}:\n${output}\n${errors}")
  endif()
  string(REGEX MATCHALL "order [0-9]+: level [0-9]+, contour [0-9]+, coins [0-9]+, [0-9.]+ s" lines "${output}")
  list(LENGTH lines count)
  if(NOT count EQUAL orders)
    message(FATAL_ERROR "expected ${orders} paid orders, got ${count}:\n${output}\n${errors}")
  endif()
  set(${out_var} "${lines}" PARENT_SCOPE)
endfunction()

function(check_order line number level)
  if(NOT line MATCHES "^order ${number}: level ${level}, contour ([0-9]+), coins ([0-9]+), ")
    message(FATAL_ERROR "order ${number} should be level ${level}: ${line}")
  endif()
  if(CMAKE_MATCH_2 LESS 1)
    message(FATAL_ERROR "order ${number} paid nothing: ${line}")
  endif()
endfunction()

file(REMOVE_RECURSE ${DATA})
play(3 first)
list(GET first 0 o1)
list(GET first 1 o2)
list(GET first 2 o3)
check_order("${o1}" 1 1)
check_order("${o2}" 2 2)
check_order("${o3}" 3 3)

# A new process on the same folder: the saved progress carries on.
play(1 second)
list(GET second 0 o4)
check_order("${o4}" 1 4)
message(STATUS "${first};${second}")
