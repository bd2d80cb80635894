# A short run of the kill trials (kill -9 at random moments, then the save must
# decode, never go back, and be what the next start loads). The long run:
# scripts/kill 1000.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_FOUND)
  add_test(NAME kill.short
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/kill_test.py $<TARGET_FILE:tessarinth> --trials 12)
  set_tests_properties(kill.short PROPERTIES ENVIRONMENT "${TESS_TEST_ENV}" LABELS kill TIMEOUT 300)
endif()

# The same for what the player owns: purchases, attendance gifts, results and
# continues, the gold and items accounted for after every kill. The long run:
# scripts/kill 2000 --economy all.
if(Python3_FOUND)
  add_test(NAME kill.economy_short
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/kill_test.py $<TARGET_FILE:tessarinth> --trials 12
                   --economy all)
  set_tests_properties(kill.economy_short PROPERTIES ENVIRONMENT "${TESS_TEST_ENV}" LABELS kill TIMEOUT 300)
endif()

# A short run of the resume trials: endless and stage play killed at random
# moments, the game in progress back after each restart. The long run:
# scripts/kill resume 1000.
if(Python3_FOUND)
  add_test(NAME kill.resume
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/resume_test.py $<TARGET_FILE:tessarinth> --trials 8)
  set_tests_properties(kill.resume PROPERTIES ENVIRONMENT "${TESS_TEST_ENV}" LABELS kill TIMEOUT 300)
endif()
