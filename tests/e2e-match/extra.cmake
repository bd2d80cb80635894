# Two headless games and the real match server on 127.0.0.1 play whole
# matches; both sides' boards are compared after every turn.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_FOUND)
  foreach(run whole clock drop)
    add_test(NAME e2e-match.${run}
             COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/match_e2e.py $<TARGET_FILE:tessarinth>
                     $<TARGET_FILE:tessarinth-match> ${run})
    set_tests_properties(e2e-match.${run} PROPERTIES ENVIRONMENT "${TESS_TEST_ENV}" LABELS e2e-match TIMEOUT 300)
  endforeach()
endif()
# Three relays and a Redis of its own, one relay killed and Redis restarted mid-run.
find_program(REDIS_SERVER redis-server)
if(Python3_FOUND AND REDIS_SERVER)
  add_test(NAME e2e-match.cluster
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/cluster_e2e.py $<TARGET_FILE:tessarinth-match>
                   $<TARGET_FILE:tessarinth-loadgen>)
  set_tests_properties(e2e-match.cluster PROPERTIES LABELS e2e-match TIMEOUT 180)
endif()
