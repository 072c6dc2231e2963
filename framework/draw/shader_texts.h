// The shader texts of the project, embedded at build time by cmake/embed_shaders.cmake from
// the files under framework/<part>/shaders/, magazine/shaders/ and ads/shaders/ (GLSL ES
// 1.00, each with a default precision). A framework shader's key is its file name
// ("rectangle.vert"), another's its top folder and file name ("ads/image.frag"); a key taken
// twice fails the build. Any thread.
#pragma once

#include <string_view>
#include <vector>

namespace zt {

// The text of the shader of key `key` ("rectangle.vert", "ads/image.frag"), or nullptr.
const char* shaderText(std::string_view key);
// Every embedded shader's key.
std::vector<std::string_view> shaderNames();

}  // namespace zt
