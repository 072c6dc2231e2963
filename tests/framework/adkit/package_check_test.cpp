// Package verification on real temporary documents folders: a stored package is digested
// once per stored version however often it is checked and built, a rewrite is digested
// again, a mismatch is told apart from a missing file, a failed package is removed, and a
// host that keeps no stamps is checked in full every time.
#include "framework/adkit/package_check.h"
#include "ads/test_ad.h"
#include "framework/adkit/zip_object.h"
#include "framework/core/documents_path.h"
#include "tests/testkit/fixtures.h"

namespace zt::adkit {
namespace {

using verdict = package_check::verdict;

class PackageCheck : public testkit::FilesTest {
 protected:
  package_check& cache() { return package_check::shared(); }
  std::size_t digests() { return package_check::for_tests::digestsTaken(cache()); }
  // Stores `bytes` under their own digest; returns the digest.
  std::string store(const std::string& bytes) {
    const std::string md5 = testkit::md5Of(bytes);
    writeDocument(md5 + ".zip", bytes);
    return md5;
  }
  const std::string package = testkit::makeZip({{"settings.json", R"({"background":1})"}});
};

TEST_F(PackageCheck, AStoredGoodPackageIsDigestedOnceHoweverOftenItIsBuilt) {
  registerTestAd();
  const std::string md5 = store(package);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(cache().check(md5 + ".zip", md5), verdict::matches);
    auto runner = zip_object::create(documents_path{md5 + ".zip"}, kTestAdPath);
    EXPECT_NE(runner->adRoot(), nullptr) << "build " << i;
  }
  EXPECT_EQ(digests(), 1u) << "the page's check and every build share one digest";
}

TEST_F(PackageCheck, ARewrittenFileIsDigestedAgain) {
  const std::string md5 = store(package);
  EXPECT_EQ(cache().check(md5 + ".zip", md5), verdict::matches);
  writeDocument(md5 + ".zip", package);  // the same bytes, a new file
  EXPECT_EQ(cache().check(md5 + ".zip", md5), verdict::matches);
  EXPECT_EQ(digests(), 2u);
  writeDocument(md5 + ".zip", "other bytes");
  EXPECT_EQ(cache().check(md5 + ".zip", md5), verdict::differs) << "a remembered match never outlives its file";
  EXPECT_EQ(digests(), 3u);
}

TEST_F(PackageCheck, AMismatchIsToldFromAMissingFileAndDiscardRemovesTheFile) {
  const std::string md5 = testkit::md5Of(package);
  writeDocument(md5 + ".zip", "not the package");
  EXPECT_EQ(cache().check(md5 + ".zip", md5), verdict::differs);
  EXPECT_EQ(cache().check(md5 + ".zip", md5), verdict::differs);
  EXPECT_EQ(digests(), 1u) << "a mismatch is remembered for its version too";
  cache().discard(md5 + ".zip");
  EXPECT_FALSE(std::filesystem::exists(documents() / (md5 + ".zip")));
  EXPECT_EQ(cache().check(md5 + ".zip", md5), verdict::missing);
  writeDocument(md5 + ".zip", package);  // downloaded once more
  EXPECT_EQ(cache().check(md5 + ".zip", md5), verdict::matches);
}

TEST_F(PackageCheck, TheRunnerOpensTheVeryBytesItVerified) {
  const std::string md5 = store(package);
  EXPECT_EQ(cache().readVerified(md5 + ".zip", md5), package);
  EXPECT_EQ(cache().readVerified(md5 + ".zip", md5), package);
  EXPECT_EQ(digests(), 1u);
  writeDocument(md5 + ".zip", "swapped after the check");
  EXPECT_EQ(cache().readVerified(md5 + ".zip", md5), std::nullopt);
  EXPECT_EQ(cache().readVerified(testkit::md5Of("missing") + ".zip", testkit::md5Of("missing")), std::nullopt);
}

// The files of a host that keeps no stamps: every other call goes to the real folder.
class StamplessFiles final : public host::Files {
 public:
  explicit StamplessFiles(host::Files& real) : real_(real) {}
  std::string resourcesRoot() const override { return real_.resourcesRoot(); }
  std::string documentsRoot() const override { return real_.documentsRoot(); }
  bool resourceExists(std::string_view n) const override { return real_.resourceExists(n); }
  bool documentExists(std::string_view n) const override { return real_.documentExists(n); }
  std::optional<std::string> readResource(std::string_view n) const override { return real_.readResource(n); }
  std::optional<std::string> readDocument(std::string_view n) const override { return real_.readDocument(n); }
  bool writeDocument(std::string_view n, std::string_view b) override { return real_.writeDocument(n, b); }
  bool removeDocument(std::string_view n) override { return real_.removeDocument(n); }
  std::shared_ptr<const host::DocumentWriter> documentWriter() const override { return real_.documentWriter(); }

 private:
  host::Files& real_;
};

TEST_F(PackageCheck, AHostWithoutStampsIsCheckedInFullEveryTime) {
  const std::string md5 = store(package);
  StamplessFiles stampless(*host::platform().files);
  host::Platform withoutStamps = host::platform();
  host::Platform before = withoutStamps;
  withoutStamps.files = &stampless;
  host::install(withoutStamps);
  EXPECT_EQ(cache().check(md5 + ".zip", md5), verdict::matches);
  writeDocument(md5 + ".zip", "other bytes");
  EXPECT_EQ(cache().check(md5 + ".zip", md5), verdict::differs);
  EXPECT_EQ(cache().readVerified(md5 + ".zip", md5), std::nullopt);
  EXPECT_EQ(cache().check(testkit::md5Of("x") + ".zip", md5), verdict::missing);
  EXPECT_EQ(digests(), 3u);
  host::install(before);
}

}  // namespace
}  // namespace zt::adkit
