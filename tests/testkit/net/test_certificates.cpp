#include "tests/testkit/net/test_certificates.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace zt::testkit {
namespace {

[[noreturn]] void die(const char* what) {
  std::fprintf(stderr, "test certificates: %s failed\n", what);
  std::abort();
}

struct KeyFree {
  void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct CertFree {
  void operator()(X509* c) const { X509_free(c); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Cert = std::unique_ptr<X509, CertFree>;

Key newKey() {
  Key key(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"));
  if (!key) die("EC key generation");
  return key;
}

void addExtension(X509* cert, X509V3_CTX* ctx, int nid, const char* value) {
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, ctx, nid, value);
  if (!ext) die("certificate extension");
  X509_add_ext(cert, ext, -1);
  X509_EXTENSION_free(ext);
}

// A certificate for `key` named `commonName`, signed by `issuer` (nullptr: self-signed).
Cert newCert(EVP_PKEY* key, const char* commonName, const char* altNames, bool isCa, X509* issuer, EVP_PKEY* issuerKey,
             long serial) {
  Cert cert(X509_new());
  if (!cert) die("X509_new");
  X509* x = cert.get();
  X509_set_version(x, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(x), serial);
  X509_gmtime_adj(X509_getm_notBefore(x), -3600);
  X509_gmtime_adj(X509_getm_notAfter(x), 30L * 24 * 3600);
  X509_set_pubkey(x, key);
  X509_NAME* name = X509_get_subject_name(x);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
  X509_set_issuer_name(x, issuer ? X509_get_subject_name(issuer) : name);
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, issuer ? issuer : x, x, nullptr, nullptr, 0);
  addExtension(x, &ctx, NID_basic_constraints, isCa ? "critical,CA:TRUE" : "CA:FALSE");
  addExtension(x, &ctx, NID_subject_key_identifier, "hash");
  if (isCa) addExtension(x, &ctx, NID_key_usage, "critical,keyCertSign,cRLSign,digitalSignature");
  if (altNames) addExtension(x, &ctx, NID_subject_alt_name, altNames);
  if (X509_sign(x, issuerKey ? issuerKey : key, EVP_sha256()) == 0) die("X509_sign");
  return cert;
}

void writeCert(const std::string& path, X509* cert) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f || PEM_write_X509(f, cert) != 1) die("writing a certificate");
  std::fclose(f);
}

void writeKey(const std::string& path, EVP_PKEY* key) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f || PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr) != 1) die("writing a key");
  std::fclose(f);
}

TestCertificates make() {
  TestCertificates c;
  const auto folder = std::filesystem::temp_directory_path() / ("zt-certs-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  c.folder = folder.string();
  auto path = [&](const char* name) { return (folder / name).string(); };
  const char* loopback = "IP:127.0.0.1,DNS:localhost";

  Key selfKey = newKey();
  Cert self = newCert(selfKey.get(), "127.0.0.1", loopback, true, nullptr, nullptr, 1);
  Key caKey = newKey();
  Cert ca = newCert(caKey.get(), "zt test CA", nullptr, true, nullptr, nullptr, 2);
  Key serverKey = newKey();
  Cert server = newCert(serverKey.get(), "127.0.0.1", loopback, false, ca.get(), caKey.get(), 3);
  Key wrongKey = newKey();
  Cert wrong = newCert(wrongKey.get(), "wrong.example", "DNS:wrong.example", false, ca.get(), caKey.get(), 4);

  writeCert(c.selfSignedCert = path("self.pem"), self.get());
  writeKey(c.selfSignedKey = path("self.key"), selfKey.get());
  writeCert(c.caCert = path("ca.pem"), ca.get());
  writeCert(c.serverCert = path("server.pem"), server.get());
  writeKey(c.serverKey = path("server.key"), serverKey.get());
  writeCert(c.wrongHostCert = path("wrong.pem"), wrong.get());
  writeKey(c.wrongHostKey = path("wrong.key"), wrongKey.get());
  return c;
}

}  // namespace

const TestCertificates& TestCertificates::get() {
  static const TestCertificates certificates = make();
  return certificates;
}

}  // namespace zt::testkit
