# The pictures of the tool bar and the option bars: a small program draws them
# with the program's own renderer into ${PENUMBRIX_DATA_DIR}/images at build
# time ("PROGDIR:images/<name>" when the program runs from the build tree).
add_executable(make_tool_images
  "${CMAKE_SOURCE_DIR}/tools/images/MakeToolImages.cpp"
  "${CMAKE_SOURCE_DIR}/tools/images/IconPainter.cpp"
  "${CMAKE_SOURCE_DIR}/tools/images/ToolArt.cpp")
target_link_libraries(make_tool_images PRIVATE render PkgConfig::PNG)

set(PENUMBRIX_IMAGES_DIR "${PENUMBRIX_DATA_DIR}/images")
set(tool_images_stamp "${CMAKE_BINARY_DIR}/tool_images.stamp")
add_custom_command(OUTPUT "${tool_images_stamp}"
  COMMAND make_tool_images "${PENUMBRIX_IMAGES_DIR}"
  COMMAND "${CMAKE_COMMAND}" -E touch "${tool_images_stamp}"
  DEPENDS make_tool_images
  COMMENT "Drawing the tool-bar pictures into ${PENUMBRIX_IMAGES_DIR}"
  VERBATIM)
add_custom_target(tool_images ALL DEPENDS "${tool_images_stamp}")

# Whatever shows or checks the pictures needs them made first.
foreach(consumer penumbrix tools_tests app_tests e2e_tests)
  if(TARGET ${consumer})
    add_dependencies(${consumer} tool_images)
  endif()
endforeach()
