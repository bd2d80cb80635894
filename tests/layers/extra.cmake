# The include rule of cmake/Layers.cmake over every game, engine and platform
# folder, and a planted tree that proves a climb is caught.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_FOUND)
  add_test(NAME layers.include_rule COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/include_rule.py ${CMAKE_SOURCE_DIR})
  add_test(NAME layers.include_rule_catches_a_climb COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/include_rule.py --self-test)
  set_tests_properties(layers.include_rule layers.include_rule_catches_a_climb PROPERTIES LABELS layers)
endif()
