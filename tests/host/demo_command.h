// The command lines of `make run`'s demo as the Makefile takes them from host/scripts/demo.mk,
// made concrete for a test: this build's folder and the sources' root in place of Make's
// variables, the backend's address and CA in place of the shell's. The tests of the demo read
// them here, so a flag changed for `make run` changes what they run. Test thread only.
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace zt::demotest {

namespace fs = std::filesystem;

// host/scripts, where the demo's script, settings and command lines live.
inline fs::path scriptsFolder() { return fs::path(ZT_TOUR_SCRIPT).parent_path(); }

struct DemoCommand {
  std::string tz;                        // DEMO_TZ
  std::vector<std::string> backendArgs;  // DEMO_BACKEND_ARGS
  std::vector<std::string> appArgs;      // DEMO_APP_ARGS: both runs of the app
  std::vector<std::string> tourArgs;     // DEMO_TOUR_ARGS: the headless tour, after the app's
  std::string error;                     // empty when all four were read and every variable resolved
};

// The words of demo.mk's four variables. `base` and `ca` stand for the backend's two lines;
// empty, they stay unresolved (for reading the backend's own arguments before it started).
inline DemoCommand readDemoCommand(const std::string& base = {}, const std::string& ca = {}) {
  const fs::path file = scriptsFolder() / "demo.mk";
  const std::vector<std::pair<std::string, std::string>> values = {
      {"$(BUILD_DIR)", fs::path(ZT_AIRPORT_BINARY).parent_path().string()},
      {"$(CURDIR)", scriptsFolder().parent_path().parent_path().string()},
      {"$$base", base},
      {"$$ca", ca},
  };
  std::map<std::string, std::vector<std::string>> variables;
  std::ifstream in(file);
  DemoCommand command;
  if (!in) command.error = "cannot read " + file.string();
  for (std::string line; std::getline(in, line);) {
    const size_t eq = line.find(" = ");
    if (line.empty() || line[0] == '#' || eq == std::string::npos) continue;
    std::vector<std::string>& words = variables[line.substr(0, eq)];
    std::istringstream rest(line.substr(eq + 3));
    for (std::string word; rest >> word;) {
      for (const auto& [name, value] : values)
        if (!value.empty())
          for (size_t at = word.find(name); at != std::string::npos; at = word.find(name, at + value.size()))
            word.replace(at, name.size(), value);
      words.push_back(word);
    }
  }
  const auto take = [&](const char* name, std::vector<std::string>& into) {
    const auto it = variables.find(name);
    if (it == variables.end() || it->second.empty()) {
      command.error += std::string(name) + " is missing from " + file.string() + "; ";
      return;
    }
    into = it->second;
    for (const std::string& word : into)
      if (word.find("$(") != std::string::npos || (!base.empty() && word.find('$') != std::string::npos))
        command.error += std::string(name) + " holds " + word + ", which the test cannot resolve; ";
  };
  std::vector<std::string> tz;
  take("DEMO_TZ", tz);
  take("DEMO_BACKEND_ARGS", command.backendArgs);
  take("DEMO_APP_ARGS", command.appArgs);
  take("DEMO_TOUR_ARGS", command.tourArgs);
  if (!tz.empty()) command.tz = tz.front();
  return command;
}

// The word after `flag` in `args`; empty when the flag is absent or last.
inline std::string valueAfter(const std::vector<std::string>& args, std::string_view flag) {
  for (size_t i = 0; i + 1 < args.size(); ++i)
    if (args[i] == flag) return args[i + 1];
  return {};
}

}  // namespace zt::demotest
