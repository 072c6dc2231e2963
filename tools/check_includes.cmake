# Fails when a source includes what its layer may not: a host implementation (host/...) or a
# test header in the application, a framework layer above its own, one page group of
# magazine/ in another, the ads in the magazine or the magazine in the ads, or the
# application in host/common (which serves the platform interface only). Run by the build before
# the application compiles (cmake -DROOT=<source folder> -P tools/check_includes.cmake);
# -DFILES=<list> checks only the named files (the test of this check does).
#
# What each folder may include of ours, beside itself:
set(allowed_platform "platform")
set(allowed_core "platform")
set(allowed_draw "platform;framework/core")
set(allowed_storage "platform;framework/core")
set(allowed_net "platform;framework/core;framework/storage")
set(allowed_widgets "platform;framework/core;framework/draw;framework/device")
set(allowed_pages "platform;framework/core;framework/draw;framework/widgets")
set(allowed_device "platform;framework/core")
# the ad kit sits above every other framework layer; magazine/ and ads/ both use it.
set(allowed_adkit "platform;framework/core;framework/draw;framework/storage;framework/net;framework/widgets;framework/pages;framework/device")
# magazine/: the shell and the section kit are what every page stands on; the page groups
# (flights, directories, settings, adhost) never include one another, so a page can be
# read, changed and tested with its group and the kit alone. components.cpp on top
# registers every page and may include them all.
set(allowed_magazine_kit "platform;framework;magazine/shell;magazine/section")
set(allowed_magazine_top "platform;framework;magazine")
set(allowed_ads "platform;framework")
set(allowed_hostcommon "platform")

if(NOT DEFINED FILES)
  file(GLOB_RECURSE FILES ${ROOT}/platform/*.h ${ROOT}/platform/*.cpp ${ROOT}/framework/*.h
       ${ROOT}/framework/*.cpp ${ROOT}/magazine/*.h ${ROOT}/magazine/*.cpp ${ROOT}/ads/*.h ${ROOT}/ads/*.cpp
       ${ROOT}/host/common/*.h ${ROOT}/host/common/*.cpp)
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
  elseif(rel MATCHES "^magazine/([a-z]+)/")
    set(own "magazine/${CMAKE_MATCH_1}")
    set(allowed ${allowed_magazine_kit})
  elseif(rel MATCHES "^magazine/")
    set(own "magazine")
    set(allowed ${allowed_magazine_top})
  elseif(rel MATCHES "^ads/")
    set(own "ads")
    set(allowed ${allowed_ads})
  elseif(rel MATCHES "^host/common/")
    set(own "host/common")
    set(allowed ${allowed_hostcommon})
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
