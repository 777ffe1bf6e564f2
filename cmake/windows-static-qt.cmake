# Included right after project() when building against the static Qt for
# Windows (CMAKE_PROJECT_INCLUDE). Qt links the default static plugins by
# itself (the windows platform plugin and the Windows styles); any other
# plugin must be named. Once every target exists, each executable gets the
# offscreen platform plugin too, so the window also runs with
# -platform offscreen (QT_QPA_PLATFORM=offscreen), as the tests run it.
# Executables that do not link Qt's Gui module ignore the import.
# Every project() call includes this file (GoogleTest's too): act once.
include_guard(GLOBAL)

function(orvane_import_offscreen_plugin dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      qt_import_plugins(${target} INCLUDE Qt6::QOffscreenIntegrationPlugin)
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    orvane_import_offscreen_plugin(${subdir})
  endforeach()
endfunction()

function(orvane_import_static_plugins)
  if(COMMAND qt_import_plugins AND TARGET Qt6::QOffscreenIntegrationPlugin)
    orvane_import_offscreen_plugin(${CMAKE_SOURCE_DIR})
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL orvane_import_static_plugins)
