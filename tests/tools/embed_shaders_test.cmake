# The shader keys hold their folder: run as `cmake -DROOT=<source folder> -DWORK=<scratch
# folder> -P embed_shaders_test.cmake`. Shader files are written into a scratch layout under
# WORK (never into the real source folders) and cmake/embed_shaders.cmake runs on it: an ads
# shader named like a framework one is embedded beside it under its own key, and two
# framework shaders of one name fail, naming both files.
file(REMOVE_RECURSE ${WORK})
set(shader "#version 100\nprecision mediump float;\nvoid main() {}\n")
file(WRITE ${WORK}/framework/draw/shaders/image.frag "${shader}")
file(WRITE ${WORK}/ads/shaders/image.frag "${shader}")
file(WRITE ${WORK}/magazine/shaders/wash.vert "${shader}")
set(out ${WORK}/shader_texts.cpp)
execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${WORK} -DOUTPUT=${out} -P ${ROOT}/cmake/embed_shaders.cmake
                RESULT_VARIABLE result OUTPUT_VARIABLE log ERROR_VARIABLE log)
if(NOT result EQUAL 0)
  message(SEND_ERROR "distinct keys were refused:\n${log}")
else()
  file(READ ${out} source)
  foreach(key "image.frag" "ads/image.frag" "magazine/wash.vert")
    if(NOT source MATCHES "{\"${key}\", R\"zt_shader")
      message(SEND_ERROR "no entry \"${key}\" in the generated source:\n${source}")
    endif()
  endforeach()
endif()

file(WRITE ${WORK}/framework/widgets/shaders/image.frag "${shader}")
execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${WORK} -DOUTPUT=${out} -P ${ROOT}/cmake/embed_shaders.cmake
                RESULT_VARIABLE result OUTPUT_VARIABLE log ERROR_VARIABLE log)
string(REGEX REPLACE "[ \n]+" " " log "${log}")  # cmake wraps its messages
if(result EQUAL 0)
  message(SEND_ERROR "two framework shaders named image.frag were both embedded")
elseif(NOT log MATCHES "shader key \"image.frag\" is taken twice: [^ ]*framework/draw/shaders/image.frag and [^ ]*framework/widgets/shaders/image.frag")
  message(SEND_ERROR "the repeated key failed without naming both files:\n${log}")
endif()
file(REMOVE_RECURSE ${WORK})
