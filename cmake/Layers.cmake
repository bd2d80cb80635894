# The game's layers, bottom to top (docs/LAYERS.md explains them). Each layer
# is one static library linking the layer below it, so a layer that builds
# alone proves it uses nothing above. tests/layers/include_rule.py reads this
# file too: a folder may include its own layer and the layers below; the
# folders of one layer stand apart except where ALLOW names a pair.
#
#   set(TESS_LAYER_<name>_DIRS folder...)      folders, relative to the root
#   set(TESS_LAYER_<name>_ALLOW from>to...)    within a layer, `from` may include `to`
#
# A folder belongs to the layer that names the longest prefix of its path
# (bridge/dispatch/ is not bridge/).
set(TESS_LAYERS boardmodel engine bridge session ui services screens dispatch app platform)
# The board's rules as plain values: no engine, only the standard library. It
# stands below the engine so that every layer, and the match server, may use it.
set(TESS_LAYER_boardmodel_DIRS board/model)
set(TESS_STD_ONLY board/model)
set(TESS_LAYER_engine_DIRS engine)
set(TESS_LAYER_bridge_DIRS bridge)
set(TESS_LAYER_session_DIRS app/session)
set(TESS_LAYER_services_DIRS services)
set(TESS_LAYER_ui_DIRS ui)
set(TESS_LAYER_screens_DIRS board stage menus consent)
set(TESS_LAYER_screens_ALLOW stage>board)
set(TESS_LAYER_dispatch_DIRS bridge/dispatch)
set(TESS_LAYER_app_DIRS app)
set(TESS_LAYER_platform_DIRS platform/desktop platform/android platform/match platform/web)
# The match service knows nothing of the game; the desktop host is its client.
# The web shell reuses the desktop's host, scripts and state dump.
set(TESS_LAYER_platform_ALLOW platform/desktop>platform/match platform/web>platform/desktop platform/web>platform/match)

# Every folder some layer claims, to keep a layer's glob out of a deeper layer's folder.
set(_tess_all_dirs)
foreach(layer ${TESS_LAYERS})
  list(APPEND _tess_all_dirs ${TESS_LAYER_${layer}_DIRS})
endforeach()

# The sources of one layer's folders, without those of deeper claimed folders.
function(tess_layer_sources layer out)
  set(result)
  foreach(dir ${TESS_LAYER_${layer}_DIRS})
    if(NOT IS_DIRECTORY ${CMAKE_SOURCE_DIR}/${dir})
      message(FATAL_ERROR "Layer ${layer} lists ${dir}/, which does not exist (cmake/Layers.cmake)")
    endif()
    file(GLOB_RECURSE s CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    foreach(other ${_tess_all_dirs})
      string(FIND "${other}" "${dir}/" at)
      if(at EQUAL 0)
        list(FILTER s EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/${other}/")
      endif()
    endforeach()
    list(APPEND result ${s})
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# One library per game layer, each linking the one below (engine/ is built on
# its own). The board model links nothing; the first layer above the engine
# links both.
function(tess_game_layers)
  tess_layer_sources(boardmodel model_srcs)
  add_library(boardmodel STATIC ${model_srcs})
  target_include_directories(boardmodel PUBLIC ${CMAKE_SOURCE_DIR})
  tess_warnings(boardmodel)
  set(below engine boardmodel)
  foreach(layer ${TESS_LAYERS})
    if(layer STREQUAL "boardmodel" OR layer STREQUAL "engine" OR layer STREQUAL "platform")
      continue()
    endif()
    tess_layer_sources(${layer} srcs)
    if(NOT srcs)
      message(FATAL_ERROR "Layer ${layer} has no sources (cmake/Layers.cmake)")
    endif()
    add_library(${layer} STATIC ${srcs})
    target_include_directories(${layer} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${layer} PUBLIC ${below})
    tess_warnings(${layer})
    set(below ${layer})
  endforeach()
endfunction()
