/*
 * Picks the certificate and key for the wanted kind of TLS, starts the development server with
 * them, and splits recorded form bodies into fields.
 */
#include "tests/testkit/net/test_server.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "tests/testkit/net/test_certificates.h"

namespace zt::testkit {
namespace {

devserver::HttpServer::Options optionsFor(TestServer::Tls tls) {
  // Fetched before the choice, so even a plain HTTP server makes the certificates.
  const TestCertificates& certs = TestCertificates::get();
  switch (tls) {
    case TestServer::Tls::none: return {};
    case TestServer::Tls::selfSigned: return {certs.selfSignedCert, certs.selfSignedKey};
    case TestServer::Tls::caSigned: return {certs.serverCert, certs.serverKey};
    case TestServer::Tls::wrongHost: return {certs.wrongHostCert, certs.wrongHostKey};
  }
  return {};
}

}  // namespace

TestServer::TestServer(Tls tls) : HttpServer(optionsFor(tls)) {
  if (!ok()) {
    std::fprintf(stderr, "test server: %s\n", error().c_str());
    std::abort();
  }
}

std::map<std::string, std::string> formFields(const std::string& body) {
  std::map<std::string, std::string> fields;
  std::istringstream in(body);
  for (std::string item; std::getline(in, item, '&');) {
    const size_t eq = item.find('=');
    // Splits at the first "=", so "a=1=2" gives "1=2"; a repeated name keeps its last value.
    fields[item.substr(0, eq)] = eq == std::string::npos ? "" : item.substr(eq + 1);
  }
  return fields;
}

}  // namespace zt::testkit
