#include "tests/testkit/run_program.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string_view>

#include "tests/testkit/tier.h"

namespace zt::testkit {

ProgramRun runProgram(const std::string& binary, const std::filesystem::path& folder,
                      const std::vector<std::string>& args,
                      const std::vector<std::pair<std::string, std::optional<std::string>>>& env) {
  if (std::filesystem::path(binary).filename() == "airport")
    expectTier("scenario", "running the airport binary", "put it in a suite whose name ends in \"Cli\"");
  const std::filesystem::path out = folder / "output.txt";
  // Everything the child needs is made before the fork: a forked child of a threaded
  // process may only make async-signal-safe calls (an allocation there can wait forever
  // on a lock another thread held at the fork, which the sanitizer build did).
  std::vector<std::pair<std::string, std::optional<std::string>>> changes{
      {"XDG_DATA_HOME", (folder / "data").string()}};
  changes.insert(changes.end(), env.begin(), env.end());
  std::vector<std::string> environment;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string_view entry(*e);
    const std::string_view name = entry.substr(0, entry.find('='));
    const bool changed =
        std::any_of(changes.begin(), changes.end(), [&](const auto& change) { return change.first == name; });
    if (!changed) environment.emplace_back(entry);
  }
  for (const auto& [name, value] : changes) {
    // A later change of the same name wins, as repeated setenv calls would.
    std::erase_if(environment, [&](const std::string& entry) { return entry.starts_with(name + "="); });
    if (value) environment.push_back(name + "=" + *value);
  }
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::vector<char*> argv{const_cast<char*>(binary.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const std::string folderText = folder.string();
  const std::string outText = out.string();

  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(folderText.c_str()) != 0) ::_exit(126);
    const int fd = ::open(outText.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) ::_exit(126);
    ::dup2(fd, 1);
    ::dup2(fd, 2);
    ::execve(binary.c_str(), argv.data(), envp.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ProgramRun run;
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  std::ifstream in(out);
  std::stringstream text;
  text << in.rdbuf();
  run.output = text.str();
  return run;
}

}  // namespace zt::testkit
