# Fails when an application source includes what its layer may not: a host implementation
# (host/...), a test header, or a framework layer above its own. Run by the build before
# the application compiles (cmake -DROOT=<source folder> -P tools/check_includes.cmake);
# -DFILES=<list> checks only the named files (the test of this check does).
#
# What each folder may include of ours, beside itself:
set(allowed_platform "platform")
set(allowed_core "platform")
set(allowed_draw "platform;framework/core")
set(allowed_storage "platform;framework/core;host/common/disk_files.h")  # TEMPORARY until the staged write
set(allowed_net "platform;framework/core;framework/storage;host/common/disk_files.h;host/common/staged_file.h")  # TEMPORARY
set(allowed_widgets "platform;framework/core;framework/draw")
set(allowed_pages "platform;framework/core;framework/draw;framework/widgets")
set(allowed_device "platform;framework/core")
set(allowed_app "platform;framework;magazine;ads")

if(NOT DEFINED FILES)
  file(GLOB_RECURSE FILES ${ROOT}/platform/*.h ${ROOT}/platform/*.cpp ${ROOT}/framework/*.h
       ${ROOT}/framework/*.cpp ${ROOT}/magazine/*.h ${ROOT}/magazine/*.cpp ${ROOT}/ads/*.h ${ROOT}/ads/*.cpp)
endif()

set(failures 0)
foreach(file ${FILES})
  file(RELATIVE_PATH rel ${ROOT} ${file})
  if(rel MATCHES "^platform/")
    set(own "platform")
    set(allowed ${allowed_platform})
  elseif(rel MATCHES "^framework/([a-z]+)/")
    set(own "framework/${CMAKE_MATCH_1}")
    set(allowed ${allowed_${CMAKE_MATCH_1}})
  elseif(rel MATCHES "^(magazine|ads)/")
    set(own "${CMAKE_MATCH_1}")
    set(allowed ${allowed_app})
  else()
    continue()
  endif()
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" inc "${line}")
    if(NOT inc MATCHES "/")
      continue()  # a file beside it
    endif()
    set(ok FALSE)
    foreach(prefix ${own} ${allowed})
      string(LENGTH "${prefix}/" n)
      string(SUBSTRING "${inc}" 0 ${n} head)
      if(head STREQUAL "${prefix}/" OR inc STREQUAL prefix)
        set(ok TRUE)
      endif()
    endforeach()
    if(NOT ok)
      message(SEND_ERROR "${rel}: may not include \"${inc}\" (${own} may include ${own}/ and ${allowed})")
      math(EXPR failures "${failures} + 1")
    endif()
  endforeach()
endforeach()
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} include(s) break the layer rules (docs/architecture.md, Layers)")
endif()
