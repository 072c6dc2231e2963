/*
 * Creates a small set of test certificates with OpenSSL and keeps them as PEM files in one folder.
 * ensureCertificates reuses the folder while its main files exist and the server certificate has
 * over a day left; otherwise it calls makeCertificates, which replaces the whole set. Helpers
 * report failure by throwing through die(), and makeCertificates turns the exception into false
 * and an error text. OpenSSL objects and files are held in unique_ptrs, so a throw midway releases
 * them.
 */
#include "host/devserver/certificates.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <system_error>

namespace zt::devserver {
namespace {

// Thrown inside this file only; the public functions turn it into their error text.
[[noreturn]] void die(const char* what) { throw std::runtime_error(std::string(what) + " failed"); }

// unique_ptr calls its deleter only for a non-null pointer, so a failed creation needs no special
// case here or in the two deleters below.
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

// X509_add_ext stores a copy, so the extension made here is still ours to free.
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
  // The field counts from zero: 2 means X.509 version 3, the version that allows the extensions
  // added below.
  X509_set_version(x, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(x), serial);
  // Valid from an hour ago, so a client whose clock runs slightly behind still accepts it, until
  // 30 days from now.
  X509_gmtime_adj(X509_getm_notBefore(x), -3600);
  X509_gmtime_adj(X509_getm_notAfter(x), 30L * 24 * 3600);
  X509_set_pubkey(x, key);
  X509_NAME* name = X509_get_subject_name(x);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
  // For a self-signed certificate the issuer is its own subject, so the common name must already
  // be in `name` when it is copied here.
  X509_set_issuer_name(x, issuer ? X509_get_subject_name(issuer) : name);
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, issuer ? issuer : x, x, nullptr, nullptr, 0);
  addExtension(x, &ctx, NID_basic_constraints, isCa ? "critical,CA:TRUE" : "CA:FALSE");
  // "hash" derives the identifier from the subject's public key, so X509_set_pubkey has to run
  // first.
  addExtension(x, &ctx, NID_subject_key_identifier, "hash");
  if (isCa) addExtension(x, &ctx, NID_key_usage, "critical,keyCertSign,cRLSign,digitalSignature");
  if (altNames) addExtension(x, &ctx, NID_subject_alt_name, altNames);
  // The signature covers all the fields and extensions set above, so signing comes last; a later
  // change would invalidate it.
  if (X509_sign(x, issuerKey ? issuerKey : key, EVP_sha256()) == 0) die("X509_sign");
  return cert;
}

struct FileClose {
  void operator()(FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileClose>;

void writeCert(const std::string& path, X509* cert) {
  File f(std::fopen(path.c_str(), "wb"));
  if (!f || PEM_write_X509(f.get(), cert) != 1) die("writing a certificate");
}

void writeKey(const std::string& path, EVP_PKEY* key) {
  File f(std::fopen(path.c_str(), "wb"));
  if (!f || PEM_write_PrivateKey(f.get(), key, nullptr, nullptr, 0, nullptr, nullptr) != 1) die("writing a key");
}

// The braces fill CertificateSet by position, so the order here must match the order of its
// fields.
CertificateSet pathsIn(const std::string& folderName) {
  const std::filesystem::path folder(folderName);
  auto path = [&](const char* name) { return (folder / name).string(); };
  return {folderName,         path("self.pem"),   path("self.key"),  path("ca.pem"),
          path("server.pem"), path("server.key"), path("wrong.pem"), path("wrong.key")};
}

// True when the server certificate in `path` reads and stays valid for another day.
bool stillValid(const std::string& path) {
  File f(std::fopen(path.c_str(), "rb"));
  if (!f) return false;
  Cert cert(PEM_read_X509(f.get(), nullptr, nullptr, nullptr));
  if (!cert) return false;
  time_t dayAhead = std::time(nullptr) + 24L * 3600;
  // X509_cmp_time returns 0 on an error, which counts as not valid. With a 30-day lifetime a
  // certificate is reused for about 29 days and then replaced.
  return X509_cmp_time(X509_get0_notAfter(cert.get()), &dayAhead) > 0;
}

// All keys and certificates are made before the first file is written, so a failure in generating
// or signing leaves an existing set as it was. The CA's private key is never saved: no later
// certificate can be signed by the same CA, and renewal means a new CA that clients must load
// again.
void make(const CertificateSet& c) {
  std::error_code ec;
  std::filesystem::create_directories(c.folder, ec);
  if (ec) die("creating the certificate folder");
  const char* loopback = "IP:127.0.0.1,DNS:localhost";

  Key selfKey = newKey();
  Cert self = newCert(selfKey.get(), "127.0.0.1", loopback, true, nullptr, nullptr, 1);
  Key caKey = newKey();
  Cert ca = newCert(caKey.get(), "zt test CA", nullptr, true, nullptr, nullptr, 2);
  Key serverKey = newKey();
  Cert server = newCert(serverKey.get(), "127.0.0.1", loopback, false, ca.get(), caKey.get(), 3);
  Key wrongKey = newKey();
  // Signed by the same CA as the server certificate but for another host name, so a client that
  // trusts the CA can reject it only on the name. The two need different serials because they
  // share an issuer.
  Cert wrong = newCert(wrongKey.get(), "wrong.example", "DNS:wrong.example", false, ca.get(), caKey.get(), 4);

  writeCert(c.selfSignedCert, self.get());
  writeKey(c.selfSignedKey, selfKey.get());
  writeCert(c.caCert, ca.get());
  writeCert(c.serverCert, server.get());
  writeKey(c.serverKey, serverKey.get());
  writeCert(c.wrongHostCert, wrong.get());
  writeKey(c.wrongHostKey, wrongKey.get());
}

}  // namespace

// Always makes a new set, even over a valid one. `out` holds the paths even on failure.
bool makeCertificates(const std::string& folder, CertificateSet& out, std::string& error) {
  out = pathsIn(folder);
  try {
    make(out);
  } catch (const std::exception& e) {
    error = std::string("certificates in ") + folder + ": " + e.what();
    return false;
  }
  return true;
}

bool ensureCertificates(const std::string& folder, CertificateSet& out, std::string& error) {
  out = pathsIn(folder);
  std::error_code ec;
  // These three files stand for the whole set; the self-signed and wrong-host pairs are not looked
  // at. An error from exists() counts as absent and leads to a new set.
  const bool present = std::filesystem::exists(out.caCert, ec) && std::filesystem::exists(out.serverKey, ec) &&
                       stillValid(out.serverCert);
  return present || makeCertificates(folder, out, error);
}

}  // namespace zt::devserver
