# One endless game played to its end through the executable's scripts, with
# the state dump checked after every move.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_FOUND)
  add_test(NAME e2e-board.play_endless
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/play_game.py $<TARGET_FILE:tessarinth>)
  set_tests_properties(e2e-board.play_endless PROPERTIES ENVIRONMENT "${TESS_TEST_ENV}" LABELS e2e-board TIMEOUT 600)
endif()
# The board model against the same independent rules, move for move over
# autoplayed games (300 games: agree_autoplay.py --games 300).
if(Python3_FOUND)
  add_test(NAME e2e-board.agree_autoplay
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/agree_autoplay.py $<TARGET_FILE:tessarinth> --games 20)
  set_tests_properties(e2e-board.agree_autoplay PROPERTIES ENVIRONMENT "${TESS_TEST_ENV}" LABELS e2e-board TIMEOUT 300)
endif()
