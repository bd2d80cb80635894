# The browser build's libraries: built by scripts/web from Debian's source
# packages into TESS_WEB_PREFIX and linked by path (emscripten's -l forms of
# SDL2_image and SDL2_mixer would ask for its download-based ports).
if(NOT TESS_WEB_PREFIX)
  message(FATAL_ERROR "The web build needs TESS_WEB_PREFIX (scripts/web builds the libraries and sets it)")
endif()
set(_p ${TESS_WEB_PREFIX})
foreach(lib SDL2 SDL2_image SDL2_mixer webp sharpyuv jsoncpp)
  set(TESS_WEB_LIB_${lib} ${_p}/lib/lib${lib}.a)
endforeach()
add_library(tess_web_sdl INTERFACE)
target_include_directories(tess_web_sdl INTERFACE ${_p}/include/SDL2 ${_p}/include)
set(_webp ${_p}/lib/libwebp.a)
if(EXISTS ${_p}/lib/libsharpyuv.a)
  list(APPEND _webp ${_p}/lib/libsharpyuv.a)
endif()
target_link_libraries(tess_web_sdl INTERFACE ${_p}/lib/libSDL2_mixer.a ${_p}/lib/libSDL2_image.a ${_webp}
                      ${_p}/lib/libSDL2.a)
add_library(tess::sdl ALIAS tess_web_sdl)
add_library(tess::sdl_mixer ALIAS tess_web_sdl)
add_library(tess_web_jsoncpp INTERFACE)
target_include_directories(tess_web_jsoncpp INTERFACE ${_p}/include)
target_link_libraries(tess_web_jsoncpp INTERFACE ${_p}/lib/libjsoncpp.a)
add_library(tess::jsoncpp ALIAS tess_web_jsoncpp)
add_library(tess_late_headers INTERFACE)
add_library(tess::late_headers ALIAS tess_late_headers)
# JsonCpp reports nesting past its limit by throwing, which engine/Json.cpp catches.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
