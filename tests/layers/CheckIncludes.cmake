# Fails when a source file includes a header of a layer above its own, so
# that the layers keep pointing one way:
#
#     app
#     tools, panels
#     files       ui
#     model       |
#     render      |
#     core        platform
#
# Each folder may include its own headers and those of the folders listed for
# it below (everything it stands on, directly or not). The GUI toolkit's
# headers belong to platform alone.
#
#     cmake -DSOURCE_DIR=<top of the sources> -P CheckIncludes.cmake

cmake_minimum_required(VERSION 3.16)

set(allowed_core     core)
set(allowed_platform platform)
set(allowed_render   core render)
set(allowed_model    core render model)
set(allowed_files    core render model files)
set(allowed_ui       platform ui)
set(allowed_tools    core render model platform ui tools)
set(allowed_panels   core render model platform ui panels)
set(allowed_app      core render model files platform ui tools panels app)

# The tests of the lower layers link only their own layer, so they keep its
# rules; the tests of the GUI drive the whole program and may include anything.
set(checked_folders
  core platform render model files ui tools panels app
  tests/model tests/render tests/files tests/platform)

# Headers any layer may include: each stands alone, needing nothing of the
# program (the picture loader needs only gdk-pixbuf, so that the model and
# the SVG reader can load pictures without the GUI).
set(standalone_headers platform/PictureLoader.h)

# Headers of the GUI toolkit, which only platform may use.
set(toolkit_header_pattern "^(gtk|gdk|gdk-pixbuf|glib|gio|cairo|pango)[-/.]")

# Known wrong-way includes that are being removed, one "file|header" each;
# an entry whose file is gone is ignored. None at present.
set(known_exceptions)

set(violations "")
foreach(folder ${checked_folders})
  string(REGEX REPLACE "^tests/" "" layer "${folder}")
  set(allowed ${allowed_${layer}})
  string(REPLACE ";" " " allowed_text "${allowed}")
  file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}"
    "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")
  foreach(source ${sources})
    file(STRINGS "${SOURCE_DIR}/${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line ${lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*" "\\1" header "${line}")
      if("${source}|${header}" IN_LIST known_exceptions OR header IN_LIST standalone_headers)
        continue()
      endif()
      if(line MATCHES "#[ \t]*include[ \t]*\"" AND header MATCHES "^([A-Za-z_]+)/")
        set(target "${CMAKE_MATCH_1}")
        if(NOT EXISTS "${SOURCE_DIR}/${target}" OR folder MATCHES "^tests/" AND EXISTS "${SOURCE_DIR}/${folder}/${header}")
          continue() # not a layer, or a test's own support file
        endif()
        if(NOT target IN_LIST allowed)
          list(APPEND violations "${source}: #include \"${header}\" (${layer} may include: ${allowed_text})")
        endif()
      elseif(header MATCHES "${toolkit_header_pattern}" AND NOT layer STREQUAL "platform" AND NOT folder MATCHES "^tests/")
        list(APPEND violations "${source}: #include <${header}> (only platform uses the GUI toolkit)")
      endif()
    endforeach()
  endforeach()
endforeach()

# An exception that no longer occurs must go from the list.
foreach(exception ${known_exceptions})
  string(REPLACE "|" ";" parts "${exception}")
  list(GET parts 0 source)
  list(GET parts 1 header)
  if(NOT EXISTS "${SOURCE_DIR}/${source}")
    continue()
  endif()
  file(STRINGS "${SOURCE_DIR}/${source}" lines REGEX "#[ \t]*include[ \t]*[<\"]${header}[>\"]")
  if(NOT lines)
    list(APPEND violations "${source} no longer includes ${header}: remove it from known_exceptions")
  endif()
endforeach()

# A standalone header must stay so.
foreach(header ${standalone_headers})
  file(STRINGS "${SOURCE_DIR}/${header}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[A-Za-z_]+/")
  foreach(line ${lines})
    list(APPEND violations "${header}: ${line} (a standalone header includes nothing of the program)")
  endforeach()
endforeach()

if(violations)
  list(LENGTH violations count)
  string(REPLACE ";" "\n  " text "${violations}")
  message(FATAL_ERROR "${count} include(s) against the layers:\n  ${text}")
endif()
message(STATUS "Every include points down the layers.")
