# The tour: every screenshot script of tools/screens/ and every stop of
# tests/tour/stops/ through the real executable, with no missing resource.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_FOUND)
  add_test(NAME tour.scenes COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/tour_test.py $<TARGET_FILE:tessarinth>)
  set_tests_properties(tour.scenes PROPERTIES ENVIRONMENT "${TESS_TEST_ENV}" LABELS tour TIMEOUT 900)
endif()
