# The committed stage maps keep the generator's design rules, no two alike (scripts/stages --check
# also regenerates them and compares the bytes; that plays games and takes a minute).
add_test(NAME stages.maps_keep_the_rules COMMAND tess_stagegen --rules ${CMAKE_SOURCE_DIR}/res/map)
set_tests_properties(stages.maps_keep_the_rules PROPERTIES LABELS stage)

# The stage-1 tutorial played end to end through the executable's scripts.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_FOUND)
  add_test(NAME stages.tutorial_play
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/tutorial_play.py $<TARGET_FILE:tessarinth>)
  set_tests_properties(stages.tutorial_play PROPERTIES ENVIRONMENT "${TESS_TEST_ENV}" LABELS stage TIMEOUT 300)
endif()

# The map editor painted, saved, loaded and its map played, through the executable's scripts.
if(Python3_FOUND)
  add_test(NAME stages.editor_play
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/editor_play.py $<TARGET_FILE:tessarinth>)
  set_tests_properties(stages.editor_play PROPERTIES ENVIRONMENT "${TESS_TEST_ENV}" LABELS stage TIMEOUT 300)
endif()
