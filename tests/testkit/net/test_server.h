// The tests' loopback HTTP or HTTPS server: the development server of host/devserver on a
// free port, with one of the tests' certificates (test_certificates.h). Aborts the test
// binary when it cannot listen (nothing could be tested without it).
#pragma once

#include <map>
#include <string>

#include "host/devserver/http_server.h"

namespace zt::testkit {

using devserver::RecordedRequest;
using devserver::Reply;

class TestServer : public devserver::HttpServer {
 public:
  enum class Tls { none, selfSigned, caSigned, wrongHost };

  explicit TestServer(Tls tls = Tls::none);
};

// The fields of a form body as the server recorded it ("a=1&b=2"), values still encoded;
// a field without "=" maps to "".
std::map<std::string, std::string> formFields(const std::string& body);

}  // namespace zt::testkit
