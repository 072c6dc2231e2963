/*
 * Makes the certificate set on first use and hands out the same one afterwards.
 */
#include "tests/testkit/net/test_certificates.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace zt::testkit {
namespace {

TestCertificates make() {
  TestCertificates c;
  // The process id keeps test programs running at the same time out of each other's folders.
  const auto folder = std::filesystem::temp_directory_path() / ("zt-certs-" + std::to_string(::getpid()));
  std::string error;
  if (!devserver::makeCertificates(folder.string(), c, error)) {
    std::fprintf(stderr, "test certificates: %s\n", error.c_str());
    std::abort();
  }
  return c;
}

}  // namespace

const TestCertificates& TestCertificates::get() {
  static const TestCertificates certificates = make();
  return certificates;
}

}  // namespace zt::testkit
