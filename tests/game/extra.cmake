# The exploit table: replays, double taps, back keys during animations and
# clocks moved, each played through the executable's scripts with the gold and
# items the save must end with.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_FOUND)
  add_test(NAME game.exploit_table
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/exploit_table.py $<TARGET_FILE:tessarinth>)
  set_tests_properties(game.exploit_table PROPERTIES ENVIRONMENT "${TESS_TEST_ENV}" LABELS game TIMEOUT 300)
endif()
