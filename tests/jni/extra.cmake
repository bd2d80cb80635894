# The JNI boundary in a real JVM: javac builds the host's bridge class (a test
# double, in a full and an older, partial variant) and the test driver, and
# java loads libtessarinth.so exactly as the Android app does.
if(TARGET tessarinth_jni AND Java_JAVAC_EXECUTABLE AND Java_JAVA_EXECUTABLE)
  if(TESS_SANITIZE)
    # A JVM cannot load a library built with AddressSanitizer unless the runtime
    # comes first; the plain build runs this test.
    message(STATUS "JNI boundary test skipped in the sanitizer build")
  else()
    set(_jni_src ${CMAKE_CURRENT_LIST_DIR})
    set(_jni_out ${CMAKE_CURRENT_BINARY_DIR}/jni-classes)

    add_library(tessarinth_jnitest SHARED ${_jni_src}/native/host_driver.cc)
    target_include_directories(tessarinth_jnitest PRIVATE ${CMAKE_SOURCE_DIR} ${JNI_INCLUDE_DIRS})
    target_link_libraries(tessarinth_jnitest PRIVATE tessarinth_jni)
    set_target_properties(tessarinth_jnitest PROPERTIES LIBRARY_OUTPUT_DIRECTORY $<TARGET_FILE_DIR:tessarinth_jni>)

    set(_jni_driver ${_jni_src}/JniBoundaryTest.java ${_jni_src}/JniTestDriver.java)
    set(_jni_stamps)
    foreach(variant full partial)
      set(_double ${_jni_src}/${variant}/com/plovtek/utils/JNIManager.java)
      add_custom_command(
        OUTPUT ${_jni_out}/${variant}.stamp
        COMMAND ${CMAKE_COMMAND} -E make_directory ${_jni_out}/${variant}
        COMMAND ${Java_JAVAC_EXECUTABLE} -encoding UTF-8 -d ${_jni_out}/${variant} ${_double} ${_jni_driver}
        COMMAND ${CMAKE_COMMAND} -E touch ${_jni_out}/${variant}.stamp
        DEPENDS ${_double} ${_jni_driver}
        COMMENT "javac: JNI boundary test (${variant} host)")
      list(APPEND _jni_stamps ${_jni_out}/${variant}.stamp)
      add_test(NAME jni.boundary.${variant}
        COMMAND ${Java_JAVA_EXECUTABLE} -Xcheck:jni -Djava.library.path=$<TARGET_FILE_DIR:tessarinth_jni>
                -cp ${_jni_out}/${variant} JniBoundaryTest ${variant})
      set_tests_properties(jni.boundary.${variant} PROPERTIES LABELS jni
        ENVIRONMENT "${TESS_TEST_ENV}" FAIL_REGULAR_EXPRESSION "FAIL |WARNING in native method")
    endforeach()
    add_custom_target(jni_java_classes ALL DEPENDS ${_jni_stamps})
    add_dependencies(jni_java_classes tessarinth_jnitest)
  endif()
endif()
