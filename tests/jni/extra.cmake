# The native part in a real JVM. javac builds the host's bridge class (a test
# double, in a full and an older, partial variant), the engine entry's
# declaration (platform/android/java) and the drivers; java loads the library
# as the Android app does.
#
# - jni.activity: the shipped libtessarinth.so driven like an activity.
# - jni.exports: that library exports its entry points and nothing else.
# - jni.boundary.*: every host call and entry point, against a build of the same
#   sources that also holds the test driver's natives (the shipped library hides
#   the game's state they read back).
if(TARGET tessarinth_jni AND Java_JAVAC_EXECUTABLE AND Java_JAVA_EXECUTABLE)
  if(TESS_SANITIZE)
    # A JVM cannot load a library built with AddressSanitizer unless the runtime
    # comes first; the plain build runs these tests.
    message(STATUS "JNI tests skipped in the sanitizer build")
  else()
    set(_jni_src ${CMAKE_CURRENT_LIST_DIR})
    set(_jni_out ${CMAKE_CURRENT_BINARY_DIR}/jni-classes)
    set(_engine_java ${CMAKE_SOURCE_DIR}/platform/android/java/com/plovtek/tessarinth/NativeGame.java
                     ${CMAKE_SOURCE_DIR}/platform/android/java/com/plovtek/tessarinth/AssetReader.java)

    set(_probe_dir ${CMAKE_CURRENT_BINARY_DIR}/probe)
    add_library(tessarinth_jniprobe SHARED ${ANDROID_SOURCES} ${_jni_src}/native/host_driver.cc)
    set_target_properties(tessarinth_jniprobe PROPERTIES OUTPUT_NAME tessarinth LIBRARY_OUTPUT_DIRECTORY ${_probe_dir}
      LINK_DEPENDS ${_jni_src}/probe.map)
    target_link_options(tessarinth_jniprobe PRIVATE -Wl,--version-script=${_jni_src}/probe.map -Wl,--exclude-libs,ALL)
    target_include_directories(tessarinth_jniprobe PRIVATE ${CMAKE_SOURCE_DIR} ${JNI_INCLUDE_DIRS})
    target_link_libraries(tessarinth_jniprobe PRIVATE game)

    set(_jni_stamps)
    foreach(variant full partial activity)
      if(variant STREQUAL "activity")
        set(_sources ${_jni_src}/full/com/plovtek/utils/JNIManager.java ${_jni_src}/ActivityTest.java ${_engine_java})
      else()
        # The consent helper classes exist only in the full host; the promotion's natives in both.
        file(GLOB _helpers ${_jni_src}/${variant}/com/plovtek/util/*.java)
        set(_sources ${_jni_src}/${variant}/com/plovtek/utils/JNIManager.java ${_helpers}
                     ${_jni_src}/promotion/com/plovtek/util/MoreManager.java ${_jni_src}/JniBoundaryTest.java
                     ${_jni_src}/JniTestDriver.java ${_engine_java})
      endif()
      add_custom_command(
        OUTPUT ${_jni_out}/${variant}.stamp
        COMMAND ${CMAKE_COMMAND} -E make_directory ${_jni_out}/${variant}
        COMMAND ${Java_JAVAC_EXECUTABLE} -encoding UTF-8 -d ${_jni_out}/${variant} ${_sources}
        COMMAND ${CMAKE_COMMAND} -E touch ${_jni_out}/${variant}.stamp
        DEPENDS ${_sources}
        COMMENT "javac: JNI test (${variant})")
      list(APPEND _jni_stamps ${_jni_out}/${variant}.stamp)
    endforeach()
    foreach(variant full partial)
      add_test(NAME jni.boundary.${variant}
        COMMAND ${Java_JAVA_EXECUTABLE} -Xcheck:jni -Djava.library.path=${_probe_dir}
                -cp ${_jni_out}/${variant} JniBoundaryTest ${variant})
      set_tests_properties(jni.boundary.${variant} PROPERTIES LABELS jni
        ENVIRONMENT "${TESS_TEST_ENV}" FAIL_REGULAR_EXPRESSION "FAIL |WARNING in native method")
    endforeach()
    add_test(NAME jni.activity
      COMMAND ${Java_JAVA_EXECUTABLE} -Xcheck:jni -Djava.library.path=$<TARGET_FILE_DIR:tessarinth_jni>
              -cp ${_jni_out}/activity ActivityTest ${CMAKE_SOURCE_DIR})
    # LP_NUM_THREADS=0: llvmpipe draws on the calling thread (no workers inside the JVM).
    set_tests_properties(jni.activity PROPERTIES LABELS jni TIMEOUT 300
      ENVIRONMENT "${TESS_TEST_ENV};LP_NUM_THREADS=0" FAIL_REGULAR_EXPRESSION "FAIL |WARNING in native method")

    find_package(Python3 COMPONENTS Interpreter)
    if(Python3_FOUND)
      add_test(NAME jni.exports
        COMMAND ${Python3_EXECUTABLE} ${_jni_src}/exports_test.py $<TARGET_FILE:tessarinth_jni>
                ${CMAKE_SOURCE_DIR}/platform/android/java/com/plovtek/tessarinth/NativeGame.java)
      set_tests_properties(jni.exports PROPERTIES LABELS jni)
    endif()
    add_custom_target(jni_java_classes ALL DEPENDS ${_jni_stamps})
    add_dependencies(jni_java_classes tessarinth_jniprobe tessarinth_jni)
  endif()
endif()
