# Every outside library, found once and exposed as tess:: targets.
if(EMSCRIPTEN)
  include(${CMAKE_CURRENT_LIST_DIR}/WebDependencies.cmake)
  return()
endif()
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2 SDL2_image)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(PANGO REQUIRED IMPORTED_TARGET pangocairo fontconfig)
pkg_check_modules(JSONCPP REQUIRED IMPORTED_TARGET jsoncpp)
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(ENET REQUIRED IMPORTED_TARGET libenet)
add_library(tess::sdl ALIAS PkgConfig::SDL2)
add_library(tess::pango ALIAS PkgConfig::PANGO)
add_library(tess::jsoncpp ALIAS PkgConfig::JSONCPP)
add_library(tess::enet ALIAS PkgConfig::ENET)
# The standalone match server only (WebSocket players; relays sharing a queue).
pkg_check_modules(WEBSOCKETS REQUIRED IMPORTED_TARGET libwebsockets)
add_library(tess::websockets ALIAS PkgConfig::WEBSOCKETS)
pkg_check_modules(HIREDIS REQUIRED IMPORTED_TARGET hiredis)
add_library(tess::hiredis ALIAS PkgConfig::HIREDIS)
# SDL_mixer, libcurl and pango are opened when first used (engine/Audio.cpp,
# engine/net/CurlLibrary.cpp, engine/render/TextLibrary.cpp), not at start-up:
# the engine takes their headers only. tess::sdl_mixer and tess::pango link the
# libraries, for tests that use them themselves.
add_library(tess_late_headers INTERFACE)
target_include_directories(tess_late_headers INTERFACE ${SDL2_MIXER_INCLUDE_DIRS} ${CURL_INCLUDE_DIRS}
                           ${PANGO_INCLUDE_DIRS})
target_link_libraries(tess_late_headers INTERFACE ${CMAKE_DL_LIBS})
add_library(tess::late_headers ALIAS tess_late_headers)
add_library(tess::sdl_mixer ALIAS PkgConfig::SDL2_MIXER)

find_package(Threads REQUIRED)
if(TESS_TESTS)
  find_package(GTest REQUIRED)
endif()
if(TESS_BENCH)
  find_package(benchmark QUIET)
endif()
if(TESS_JNI)
  find_package(JNI QUIET)
  find_package(Java QUIET COMPONENTS Development)
endif()
