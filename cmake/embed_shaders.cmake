# Embeds every shader text of the project (*/shaders/*.vert, *.frag) into one generated
# source, so the texts the tests validate with glslangValidator are the ones the app runs.
file(GLOB ZT_SHADER_FILES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/framework/draw/shaders/*.vert ${CMAKE_SOURCE_DIR}/framework/draw/shaders/*.frag
  ${CMAKE_SOURCE_DIR}/magazine/shaders/*.vert ${CMAKE_SOURCE_DIR}/magazine/shaders/*.frag
  ${CMAKE_SOURCE_DIR}/ads/shaders/*.vert ${CMAKE_SOURCE_DIR}/ads/shaders/*.frag)
set(ZT_SHADER_ENTRIES "")
foreach(f ${ZT_SHADER_FILES})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${f})
  get_filename_component(name ${f} NAME)
  file(READ ${f} text)
  string(APPEND ZT_SHADER_ENTRIES "    {\"${name}\", R\"zt_shader(${text})zt_shader\"},\n")
endforeach()
set(ZT_SHADER_SOURCE ${CMAKE_BINARY_DIR}/generated/shader_texts.cpp)
file(CONFIGURE OUTPUT ${ZT_SHADER_SOURCE} CONTENT
"// Generated from the shader files by cmake/embed_shaders.cmake; do not edit.
#include \"framework/draw/shader_texts.h\"

#include <map>

namespace zt {
namespace {
const std::map<std::string_view, const char*>& texts() {
  static const std::map<std::string_view, const char*> all{
@ZT_SHADER_ENTRIES@  };
  return all;
}
}  // namespace

const char* shaderText(std::string_view name) {
  auto it = texts().find(name);
  return it == texts().end() ? nullptr : it->second;
}

std::vector<std::string_view> shaderNames() {
  std::vector<std::string_view> names;
  for (const auto& entry : texts()) names.push_back(entry.first);
  return names;
}
}  // namespace zt
" @ONLY)
