# The installed game: `cmake --install` into a temporary prefix, then the
# desktop files validated and the installed executable run headless there
# (scripts/package checks the .deb the same way). Skipped without appstreamcli.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_FOUND)
  add_test(NAME package.install
           COMMAND ${CMAKE_CURRENT_LIST_DIR}/install_check.sh ${CMAKE_BINARY_DIR} ${PROJECT_VERSION} ${Python3_EXECUTABLE})
  set_tests_properties(package.install PROPERTIES LABELS package SKIP_RETURN_CODE 77 TIMEOUT 300)
endif()
