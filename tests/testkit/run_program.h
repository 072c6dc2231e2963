// Runs a program of the build the way a user would: in a folder of the test's, with some
// environment variables changed, its standard output and error gathered in one text.
// Blocks until the program ends. Test thread only.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zt::testkit {

struct ProgramRun {
  int status = 0;  // the exit status, or 128 + the signal that ended it
  std::string output;
};

// A variable given a value is set, one given nothing is unset. XDG_DATA_HOME always points
// into `folder`, so a default documents folder never lands in the user's home.
ProgramRun runProgram(const std::string& binary, const std::filesystem::path& folder,
                      const std::vector<std::string>& args,
                      const std::vector<std::pair<std::string, std::optional<std::string>>>& env = {});

}  // namespace zt::testkit
