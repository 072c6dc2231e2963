# The include check refuses what it must: run as `cmake -DROOT=<source folder>
# -DWORK=<scratch folder> -P check_includes_test.cmake`. Each case writes one file into a
# copy of the layout under WORK (never into the real source folders) and runs
# tools/check_includes.cmake on it alone; a refused include must fail the check and name the
# file and the include, an allowed one must pass.
set(cases
  # file under WORK             include                         expected
  "framework/net/stray.cpp|host/common/disk_files.h|fail"
  "framework/storage/stray.cpp|host/common/staged_file.h|fail"
  "framework/core/stray.h|framework/draw/image.h|fail"
  "framework/draw/stray.cpp|framework/widgets/button.h|fail"
  "framework/device/stray.cpp|framework/widgets/input.h|fail"
  "magazine/stray.cpp|host/headless/headless_host.h|fail"
  "magazine/flights/stray.cpp|magazine/directories/directory.h|fail"
  "magazine/settings/stray.h|magazine/flights/myflight.h|fail"
  "magazine/shell/stray.cpp|magazine/flights/flight_times.h|fail"
  "magazine/directories/stray.cpp|ads/components.h|fail"
  "ads/stray.cpp|magazine/shell/magazine.h|fail"
  "host/common/stray.cpp|framework/core/object.h|fail"
  "host/common/stray.cpp|magazine/shell/magazine.h|fail"
  "platform/stray.h|framework/core/object.h|fail"
  "framework/storage/stray.cpp|framework/adkit/zip_object.h|fail"
  "framework/pages/stray.cpp|framework/adkit/ad_params.h|fail"
  "framework/adkit/stray.cpp|magazine/section/list_ad_page.h|fail"
  "framework/adkit/stray.cpp|ads/test_ad.h|fail"
  "framework/adkit/stray.cpp|host/common/disk_files.h|fail"
  "framework/net/fine.cpp|framework/storage/jsonfile.h|pass"
  "framework/draw/fine.cpp|platform/obj_model.h|pass"
  "framework/widgets/fine.cpp|framework/device/keyboard.h|pass"
  "ads/fine.cpp|framework/widgets/button.h|pass"
  "magazine/flights/fine.cpp|magazine/section/articlepage_body.h|pass"
  "magazine/directories/fine.cpp|magazine/shell/magazine.h|pass"
  "magazine/section/fine.cpp|magazine/shell/scaleable.h|pass"
  "magazine/fine.cpp|magazine/settings/settingspage.h|pass"
  "framework/adkit/fine.cpp|framework/pages/lazyrequire2.h|pass"
  "framework/adkit/fine.cpp|framework/net/url_zip_object_2.h|pass"
  "ads/fine.cpp|framework/adkit/ad_params.h|pass"
  "magazine/directories/fine.cpp|framework/adkit/package_check.h|pass"
  "host/common/fine.cpp|platform/http.h|pass")

file(REMOVE_RECURSE ${WORK})
set(failures 0)
foreach(entry ${cases})
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 name)
  list(GET parts 1 include)
  list(GET parts 2 expected)
  set(file ${WORK}/${name})
  file(WRITE ${file} "#include <vector>\n#include \"beside.h\"\n#include \"${include}\"\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${WORK} -DFILES=${file} -P ${ROOT}/tools/check_includes.cmake
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  file(REMOVE ${file})
  # CMake wraps an error's text at word breaks: match it with the breaks undone.
  string(REGEX REPLACE "[ \t\r\n]+" " " out "${out}")
  if(expected STREQUAL "fail")
    if(result EQUAL 0)
      message(SEND_ERROR "${name} including \"${include}\" passed the check")
      math(EXPR failures "${failures} + 1")
    elseif(NOT out MATCHES "${name}: may not include \"${include}\"")
      message(SEND_ERROR "${name} including \"${include}\" failed without naming it:\n${out}")
      math(EXPR failures "${failures} + 1")
    endif()
  elseif(NOT result EQUAL 0)
    message(SEND_ERROR "${name} including \"${include}\" was refused:\n${out}")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})

# The real tree passes as it is.
execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${ROOT} -P ${ROOT}/tools/check_includes.cmake
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT result EQUAL 0)
  message(SEND_ERROR "the source tree fails the check:\n${out}")
  math(EXPR failures "${failures} + 1")
endif()
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} case(s) of the include check went wrong")
endif()
