// Every shader the project embeds must pass glslangValidator as GLSL ES 1.00: Mesa accepts
// what phone drivers reject (a missing default precision, desktop-only built-ins).
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "framework/draw/shader_texts.h"

namespace zt {
namespace {

TEST(Shaders, EveryEmbeddedShaderIsValidGlslEs100) {
  const auto names = shaderNames();
  ASSERT_FALSE(names.empty());
  const auto dir = std::filesystem::temp_directory_path() / ("zt-shaders-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  for (std::string_view name : names) {
    SCOPED_TRACE(std::string(name));
    const std::string text = shaderText(name);
    EXPECT_EQ(text.find("#version 100"), text.find_first_not_of(" \n")) << "the version comes first";
    EXPECT_NE(text.find("precision mediump float;"), std::string::npos);
    std::string file(name);  // "ads/image.frag": one file in the scratch folder
    std::replace(file.begin(), file.end(), '/', '_');
    const auto path = dir / file;
    std::ofstream(path) << text;
    const std::string command = "glslangValidator " + path.string() + " > " + path.string() + ".log 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream logFile(path.string() + ".log");
    std::string logText((std::istreambuf_iterator<char>(logFile)), {});
    EXPECT_EQ(status, 0) << logText;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace zt
