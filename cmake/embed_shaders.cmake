# Embeds every shader text of the project (*.vert, *.frag in framework/<part>/shaders/,
# magazine/shaders/ and ads/shaders/) into one generated source, so the texts the tests
# validate with glslangValidator are the ones the app runs. A text's key is its file name
# for the framework's shaders ("image.frag") and its top folder and file name for the others
# ("ads/image.frag"), so an ads shader never replaces the framework's of the same name; two
# files with one key fail the configuration, naming both. Included by framework/draw; run
# alone for its test: cmake -DROOT=<source folder> -DOUTPUT=<file> -P embed_shaders.cmake

# The key of shader file `file` under `root`.
function(zt_shader_key root file out)
  file(RELATIVE_PATH relative ${root} ${file})
  string(REGEX MATCH "^[^/]+" top "${relative}")
  get_filename_component(name ${file} NAME)
  if(top STREQUAL "framework")
    set(${out} ${name} PARENT_SCOPE)
  else()
    set(${out} ${top}/${name} PARENT_SCOPE)
  endif()
endfunction()

# Writes the source of every shader under `root` to `output`.
function(zt_embed_shaders root output)
  set(patterns "")
  foreach(folder framework/*/shaders magazine/shaders ads/shaders)
    list(APPEND patterns ${root}/${folder}/*.vert ${root}/${folder}/*.frag)
  endforeach()
  if(CMAKE_SCRIPT_MODE_FILE)
    file(GLOB files ${patterns})
  else()
    file(GLOB files CONFIGURE_DEPENDS ${patterns})
  endif()
  set(entries "")
  set(keys "")
  foreach(f ${files})
    if(NOT CMAKE_SCRIPT_MODE_FILE)
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${f})
    endif()
    zt_shader_key(${root} ${f} key)
    list(FIND keys ${key} earlier)
    if(NOT earlier EQUAL -1)
      list(GET files ${earlier} first)
      message(FATAL_ERROR "shader key \"${key}\" is taken twice: ${first} and ${f}; rename one of them")
    endif()
    list(APPEND keys ${key})
    file(READ ${f} text)
    string(APPEND entries "    {\"${key}\", R\"zt_shader(${text})zt_shader\"},\n")
  endforeach()
  file(CONFIGURE OUTPUT ${output} CONTENT
"// Generated from the shader files by cmake/embed_shaders.cmake; do not edit.
#include \"framework/draw/shader_texts.h\"

#include <map>

namespace zt {
namespace {
const std::map<std::string_view, const char*>& texts() {
  static const std::map<std::string_view, const char*> all{
@entries@  };
  return all;
}
}  // namespace

const char* shaderText(std::string_view key) {
  auto it = texts().find(key);
  return it == texts().end() ? nullptr : it->second;
}

std::vector<std::string_view> shaderNames() {
  std::vector<std::string_view> names;
  for (const auto& entry : texts()) names.push_back(entry.first);
  return names;
}
}  // namespace zt
" @ONLY)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE)
  zt_embed_shaders(${ROOT} ${OUTPUT})
else()
  set(ZT_SHADER_SOURCE ${CMAKE_BINARY_DIR}/generated/shader_texts.cpp)
  zt_embed_shaders(${CMAKE_SOURCE_DIR} ${ZT_SHADER_SOURCE})
endif()
