// airport-backend: the development backend on 127.0.0.1 until SIGINT or SIGTERM. Prints the
// base address as its first line and, with --certs, the CA file's path as the second, so a
// script can point the application at it.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "host/devserver/backend.h"
#include "host/devserver/certificates.h"

namespace {

// Goes to stdout for --help and to stderr after a wrong argument, so error text never mixes with
// the lines a script reads. The scenario list fills the %s; the std::string copy is needed because
// a string_view need not end in a null character.
void usage(FILE* to) {
  std::fprintf(to,
               "usage: airport-backend [--port N] [--certs DIR] [--scenario NAME] [--epoch MS] [--record FILE] "
               "[--data DIR] [--ads DIR]\n"
               "  --port N        port on 127.0.0.1 (0, the default, picks a free one)\n"
               "  --certs DIR     serve HTTPS with a test CA and server certificate kept in DIR (made when\n"
               "                  missing); prints the CA file's path; without it plain HTTP\n"
               "  --scenario NAME %s\n"
               "  --epoch MS      the backend's clock at start, ms since the epoch\n"
               "  --record FILE   append every request as one JSON line\n"
               "  --data DIR      the fallback feeds (default: the resources next to this program)\n"
               "  --ads DIR       serve DIR/adfeed.json as the ad feed and DIR/ads/ as its files (make run:\n"
               "                  build/sample_ads); without it the data's ad feed, [] in the resources\n",
               std::string(zt::devserver::Backend::scenarios()).c_str());
}

// The resources folder next to this program, else the build's.
std::string defaultData() {
  // The error code overloads keep a failed look-up from throwing: when the link can't be read or
  // no resources folder lies beside the program, control falls through to the build folder
  // compiled in as ZT_BUILD_DIR.
  std::error_code ec;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const auto beside = self.parent_path() / "resources";
    if (std::filesystem::is_directory(beside, ec)) return beside.string();
  }
  return std::string(ZT_BUILD_DIR) + "/resources";
}

// Accepts text only when strtoll consumes all of it: "8080" passes, "80x" stops at the x and
// fails, and "" fails on the first test. Negative numbers pass, so a caller with a range must
// check it. `out` is written even when the result is false.
bool number(const char* text, long long& out) {
  char* end = nullptr;
  out = std::strtoll(text, &end, 10);
  return *text != '\0' && end && *end == '\0';
}

}  // namespace

// Exit status 2 means a wrong argument, 1 means that the certificates or the backend failed to
// start, and 0 follows --help or a stop signal.
int main(int argc, char** argv) {
  zt::devserver::BackendOptions options;
  options.dataDir = defaultData();
  std::string certs;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      usage(stdout);
      return 0;
    }
    // Every option past this point takes exactly one value, which is why --help is handled
    // earlier. The value is taken as it stands, even when it begins with dashes.
    if (i + 1 >= argc) {
      std::fprintf(stderr, "airport-backend: %s needs a value\n", arg.c_str());
      usage(stderr);
      return 2;
    }
    const char* value = argv[++i];
    long long n = 0;
    // A number that doesn't parse or is out of range makes the condition false and falls through
    // to the final else: "--port 70000" parses, fails the upper bound and is reported as a bad
    // option.
    if (arg == "--port" && number(value, n) && n >= 0 && n <= 65535) {
      options.port = static_cast<int>(n);
    } else if (arg == "--epoch" && number(value, n)) {
      options.epochMs = n;
    } else if (arg == "--certs") {
      certs = value;
    } else if (arg == "--scenario") {
      options.scenario = value;
    } else if (arg == "--record") {
      options.recordFile = value;
    } else if (arg == "--data") {
      options.dataDir = value;
    } else if (arg == "--ads") {
      options.adsDir = value;
    } else {
      std::fprintf(stderr, "airport-backend: bad option %s %s\n", arg.c_str(), value);
      usage(stderr);
      return 2;
    }
  }
  if (!zt::devserver::Backend::knownScenario(options.scenario)) {
    std::fprintf(stderr, "airport-backend: unknown scenario %s (known: %s)\n", options.scenario.c_str(),
                 std::string(zt::devserver::Backend::scenarios()).c_str());
    return 2;
  }
  // A folder without its feed is a wrong argument: refused before anything starts.
  if (!options.adsDir.empty()) {
    std::string error;
    // Only success or the error text matters here; the parsed feed is dropped.
    if (!zt::devserver::Backend::adFeedIn(options.adsDir, error)) {
      std::fprintf(stderr, "airport-backend: %s\n", error.c_str());
      return 2;
    }
  }
  zt::devserver::CertificateSet certificates;
  if (!certs.empty()) {
    std::string error;
    if (!zt::devserver::ensureCertificates(certs, certificates, error)) {
      std::fprintf(stderr, "airport-backend: %s\n", error.c_str());
      return 1;
    }
    // Without --certs both paths stay empty, which selects plain HTTP.
    options.certFile = certificates.serverCert;
    options.keyFile = certificates.serverKey;
  }

  // The server's threads inherit the blocked signals, so only sigwait below receives them.
  // A shell starts a background job with SIGINT ignored, which would drop it unseen.
  signal(SIGINT, SIG_DFL);
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGHUP);
  // Must come before the Backend is constructed, since a thread takes its signal mask from its
  // creator. An unblocked stop signal would end the process by its default action, without
  // reaching backend.stop().
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  // Writing to a connection the client has closed then fails with an error instead of ending the
  // process.
  signal(SIGPIPE, SIG_IGN);

  zt::devserver::Backend backend(options);
  if (!backend.ok()) {
    std::fprintf(stderr, "airport-backend: %s\n", backend.error().c_str());
    return 1;
  }
  std::printf("%s\n", backend.baseUrl().c_str());
  if (!certs.empty()) std::printf("%s\n", std::filesystem::absolute(certificates.caCert).string().c_str());
  // Stdout is fully buffered when it is a pipe, and main blocks next: without the flush a script
  // waiting for the address would get nothing.
  std::fflush(stdout);
  std::fprintf(stderr, "airport-backend: scenario %s, data %s, ads %s\n", options.scenario.c_str(),
               options.dataDir.c_str(), options.adsDir.empty() ? "from the data" : options.adsDir.c_str());

  int received = 0;
  // The three blocked signals, SIGHUP among them, all end the wait and lead to the same orderly
  // stop.
  sigwait(&stopSignals, &received);
  backend.stop();
  return 0;
}
