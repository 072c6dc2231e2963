# Renders the pictures listed in resources/art/pictures.txt from their SVG sources into the
# build's resources: PNGs straight from rsvg-convert at the listed size, JPEGs through a
# temporary PNG and our own converter. One command per picture, each depending only on its
# source, so ninja renders in parallel and only what changed.
find_program(ZT_RSVG_CONVERT rsvg-convert REQUIRED)

add_executable(png_to_jpeg tools/png_to_jpeg.cpp)
target_link_libraries(png_to_jpeg PRIVATE zt_warnings PkgConfig::STB JPEG::JPEG)

set(ZT_ART_DIR ${CMAKE_SOURCE_DIR}/resources/art)
set(ZT_ART_LIST ${ZT_ART_DIR}/pictures.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ZT_ART_LIST})
file(STRINGS ${ZT_ART_LIST} zt_art_lines REGEX "^[^#]")
set(ZT_ART_OUTPUTS)
foreach(line IN LISTS zt_art_lines)
  string(REPLACE " " ";" fields "${line}")
  list(GET fields 0 name)
  list(GET fields 1 width)
  list(GET fields 2 height)
  list(GET fields 3 source)
  set(out ${CMAKE_BINARY_DIR}/resources/${name})
  set(src ${ZT_ART_DIR}/svg/${source})
  get_filename_component(out_dir ${out} DIRECTORY)
  if(name MATCHES "\\.jpg$")
    set(tmp ${CMAKE_BINARY_DIR}/art_tmp/${name}.png)
    get_filename_component(tmp_dir ${tmp} DIRECTORY)
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir} ${tmp_dir}
      COMMAND ${ZT_RSVG_CONVERT} -w ${width} -h ${height} -o ${tmp} ${src}
      COMMAND png_to_jpeg ${tmp} ${out}
      DEPENDS ${src} png_to_jpeg
      COMMENT "Rendering ${name}" VERBATIM)
  else()
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
      COMMAND ${ZT_RSVG_CONVERT} -w ${width} -h ${height} -o ${out} ${src}
      DEPENDS ${src}
      COMMENT "Rendering ${name}" VERBATIM)
  endif()
  list(APPEND ZT_ART_OUTPUTS ${out})
endforeach()
add_custom_target(art_resources ALL DEPENDS ${ZT_ART_OUTPUTS})
add_dependencies(art_resources resources)
