// Certificates for the loopback HTTPS servers of the tests, made at test time with the
// OpenSSL API (EC P-256 keys, valid from an hour ago for 30 days) and written as PEM files
// into a fresh temporary folder: a self-signed one, a test CA, a server certificate the CA
// signed, and one the CA signed for the wrong host name. Made once per process; any thread
// may read the paths after the first call, which the test's own thread makes.
#pragma once

#include <string>

namespace zt::testkit {

struct TestCertificates {
  std::string folder;
  // Self-signed, for IP 127.0.0.1 and DNS localhost.
  std::string selfSignedCert, selfSignedKey;
  // The test CA (what a client trusts to accept the next two).
  std::string caCert;
  // Signed by the CA, for IP 127.0.0.1 and DNS localhost.
  std::string serverCert, serverKey;
  // Signed by the CA, for DNS wrong.example only.
  std::string wrongHostCert, wrongHostKey;

  // Aborts the test binary when OpenSSL fails (nothing could be tested without them).
  static const TestCertificates& get();
};

}  // namespace zt::testkit
