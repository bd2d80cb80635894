# The committed stage maps are exactly what the generator makes, and keep its rules.
add_test(NAME stages.maps_match_generator COMMAND tess_stagegen --check ${CMAKE_SOURCE_DIR}/res/map)
set_tests_properties(stages.maps_match_generator PROPERTIES LABELS stage)
