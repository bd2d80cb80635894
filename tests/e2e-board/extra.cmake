# One endless game played to its end through the executable's scripts, with
# the state dump checked after every move.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_FOUND)
  add_test(NAME e2e-board.play_endless
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/play_game.py $<TARGET_FILE:tessarinth>)
  set_tests_properties(e2e-board.play_endless PROPERTIES ENVIRONMENT "${TESS_TEST_ENV}" LABELS e2e-board TIMEOUT 600)
endif()
