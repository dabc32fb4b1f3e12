# Eight orders of a "StonesPlusOrders" player (seed 3): the third and sixth
# are VIP orders played over three and five levels, and the fifth ends in
# the chest popup; checked in the bot's lines, prefs.db (sqlite3 tool) and
# analytics.jsonl.
#
#   cmake -DGAME=... -DDATA=... -DSQLITE3=... -P vip_and_chests_check.cmake
file(REMOVE_RECURSE ${DATA})
execute_process(COMMAND ${GAME} --headless --autoplay 8 --seed 3 --data-dir ${DATA}
                OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the game ended with ${result}:\n${output}\n${errors}")
endif()

function(expect_line pattern)
  if(NOT output MATCHES "${pattern}")
    message(FATAL_ERROR "no line matches '${pattern}':\n${output}")
  endif()
endfunction()
expect_line("order 3: level 3, [^\n]*, VIP necklace \\(3/3 stones\\)")
expect_line("order 4: level 3, ")  # a VIP order keeps the level number
expect_line("order 5: level 4, [^\n]*, chests [3-9] \\([0-9]+ coins")
expect_line("order 6: level 5, [^\n]*, VIP diadem \\(5/5 stones\\)")

include(${CMAKE_CURRENT_LIST_DIR}/stored_value.cmake)
# Two complex orders done: the third (the bracelet: cushion, emerald,
# cushion) is next, at its first slot, after the two ordinary orders that are
# done already; the level after the last paid one has begun it.
foreach(pair "complex_order_id=2" "complex_order_stone_id=0" "single_orders_completed=2" "current_level=7"
             "progress_level=9" "complex_order_actual_stones=2,7,2")
  string(REPLACE "=" ";" kv "${pair}")
  list(GET kv 0 key)
  list(LENGTH kv n)
  set(want "")
  if(n GREATER 1)
    list(GET kv 1 want)
  endif()
  stored(${key} value)
  if(NOT value STREQUAL want)
    message(FATAL_ERROR "${key} is '${value}', expected '${want}'")
  endif()
endforeach()
stored(user_keys keys)
if(keys GREATER 3 OR keys LESS 0)
  message(FATAL_ERROR "user_keys is '${keys}'")
endif()
stored(user_stones stones)
if(NOT stones MATCHES "5")
  message(FATAL_ERROR "the chests' contour 5 is not owned: user_stones '${stones}'")
endif()

file(READ ${DATA}/analytics.jsonl analytics)
if(NOT analytics MATCHES "Chest_popup_shown")
  message(FATAL_ERROR "analytics.jsonl has no chest popup event")
endif()
if(NOT analytics MATCHES "\"Cuts\"")
  message(FATAL_ERROR "analytics.jsonl has no unlock of the contour won in a chest")
endif()
message(STATUS "VIP orders and chests as expected; user_stones ${stones}, keys ${keys}")
