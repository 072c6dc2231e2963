// The tests' loopback HTTP or HTTPS server: the development server of host/devserver on a
// free port, with one of the tests' certificates (test_certificates.h). Aborts the test
// binary when it cannot listen (nothing could be tested without it).
#pragma once

#include "host/devserver/http_server.h"

namespace zt::testkit {

using devserver::RecordedRequest;
using devserver::Reply;

class TestServer : public devserver::HttpServer {
 public:
  enum class Tls { none, selfSigned, caSigned, wrongHost };

  explicit TestServer(Tls tls = Tls::none);
};

}  // namespace zt::testkit
