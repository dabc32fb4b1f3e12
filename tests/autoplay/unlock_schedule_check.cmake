# Twelve orders with the sandbox ads watched to the end: the bot takes every
# new tool and decoration it is offered, so the store must hold what the
# unlock schedule gives in twelve orders: the tools of the first two tool
# stretches (2 and 3 orders; the last tool is never offered) and one
# decoration every three orders.
#
#   cmake -DGAME=... -DDATA=... -DSQLITE3=... -P unlock_schedule_check.cmake
file(REMOVE_RECURSE ${DATA})
file(MAKE_DIRECTORY ${DATA})
file(WRITE ${DATA}/settings.json "{\"ad_sandbox_outcome\": \"watch\"}\n")
execute_process(COMMAND ${GAME} --headless --autoplay 12 --seed 7 --data-dir ${DATA}
                OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the game ended with ${result}:\n${output}\n${errors}")
endif()

# Which order brought which item, from the bot's lines.
function(orders_with what out_var)
  string(REGEX MATCHALL "order [0-9]+: [^\n]*${what} [0-9]+" lines "${output}")
  set(numbers "")
  foreach(line IN LISTS lines)
    string(REGEX MATCH "^order ([0-9]+)" _ "${line}")
    list(APPEND numbers ${CMAKE_MATCH_1})
  endforeach()
  set(${out_var} "${numbers}" PARENT_SCOPE)
endfunction()
orders_with("new tool" tool_orders)
orders_with("new decoration" decor_orders)
if(NOT tool_orders STREQUAL "2;5")
  message(FATAL_ERROR "new tools after orders '${tool_orders}', expected 2;5:\n${output}")
endif()
if(NOT decor_orders STREQUAL "3;6;9;12")
  message(FATAL_ERROR "new decorations after orders '${decor_orders}', expected 3;6;9;12:\n${output}")
endif()

# And the store agrees.
include(${CMAKE_CURRENT_LIST_DIR}/stored_value.cmake)
stored(opened_machines_ids tools)
stored(user_decors decors)
stored(progress_level level)
if(NOT tools STREQUAL "7")
  message(FATAL_ERROR "owned tools bit set is '${tools}', expected 7 (tools 0, 1, 2)")
endif()
if(NOT decors STREQUAL "0,1,2,3")
  message(FATAL_ERROR "owned decorations are '${decors}', expected 0,1,2,3")
endif()
if(NOT level STREQUAL "13")
  message(FATAL_ERROR "progress level is '${level}', expected 13 after twelve orders")
endif()
message(STATUS "tools after orders ${tool_orders}, decorations after ${decor_orders}; stored ${tools} / ${decors}")
