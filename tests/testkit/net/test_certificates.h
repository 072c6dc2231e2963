// The tests' certificates (host/devserver/certificates.h) in a fresh temporary folder of
// this process. Made once per process; any thread may read the paths after the first call,
// which the test's own thread makes.
#pragma once

#include "host/devserver/certificates.h"

namespace zt::testkit {

struct TestCertificates : devserver::CertificateSet {
  // Aborts the test binary when OpenSSL fails (nothing could be tested without them).
  static const TestCertificates& get();
};

}  // namespace zt::testkit
