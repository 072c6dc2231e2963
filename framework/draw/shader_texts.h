// The shader texts of the project, embedded at build time from the files under
// framework/draw/shaders/, magazine/shaders/ and ads/shaders/ (GLSL ES 1.00, each with a
// default precision). Any thread.
#pragma once

#include <string_view>
#include <vector>

namespace zt {

// The text of the shader file `name` ("rectangle.vert"), or nullptr.
const char* shaderText(std::string_view name);
// Every embedded shader file name.
std::vector<std::string_view> shaderNames();

}  // namespace zt
