// Certificates for the loopback HTTPS servers (the tests' servers and the development
// backend), made with the OpenSSL API (EC P-256 keys, valid from an hour ago for 30 days)
// and written as PEM files into a given folder: a self-signed one, a CA, a server
// certificate the CA signed, and one the CA signed for the wrong host name. Any thread;
// two calls must not write the same folder at once.
#pragma once

#include <string>

namespace zt::devserver {

struct CertificateSet {
  std::string folder;
  // Self-signed, for IP 127.0.0.1 and DNS localhost.
  std::string selfSignedCert, selfSignedKey;
  // The CA (what a client trusts to accept the next two).
  std::string caCert;
  // Signed by the CA, for IP 127.0.0.1 and DNS localhost.
  std::string serverCert, serverKey;
  // Signed by the CA, for DNS wrong.example only.
  std::string wrongHostCert, wrongHostKey;
};

// Makes every certificate of the set afresh in `folder` (created when missing). False with
// `error` set when OpenSSL or a file write fails.
bool makeCertificates(const std::string& folder, CertificateSet& out, std::string& error);

// Keeps the CA and server files already in `folder` when all of them are there and the
// server certificate is still valid for a day; otherwise makes the whole set again.
bool ensureCertificates(const std::string& folder, CertificateSet& out, std::string& error);

}  // namespace zt::devserver
