// The picture cache of url_image_2: cached pictures live in "pictures/" under names no two
// addresses share and no document can be, a download that does not decode is not kept, and
// the folder is trimmed to its bound least recently used first. Real downloads from a
// loopback server into the test's documents folder.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "framework/net/loader_support.h"
#include "framework/net/url_image_2.h"
#include "platform/bitmaps.h"
#include "platform/settings.h"
#include "tests/framework/net/loader_fixture.h"
#include "tests/testkit/fixtures.h"
#include "tests/testkit/net/test_server.h"

namespace zt {
namespace {

namespace fs = std::filesystem;
using testkit::Reply;
using testkit::TestServer;

// Downloads small pictures through url_image_2 and checks the names, files and request counts that
// its cache leaves behind. fetch() starts a loader without giving it a file name, so the cache
// picks one, and hands back that name, or nullopt for a failure; document() then reads the bytes
// stored under it. The server's request count tells a picture found on disk from one downloaded
// again. The size bound comes from the settings member, which SetUp installs in the platform and
// which the trimming test changes between fetches.
class PictureCache : public testkit::LoaderTest {
 protected:
  void SetUp() override {
    // The base fixture has to go first: the platform is copied from its host's services, and only
    // the settings pointer is exchanged.
    LoaderTest::SetUp();
    host::Platform p = host().services();
    p.settings = &settings;
    host::install(p);
  }
  void TearDown() override {
    LoaderTest::TearDown();
    // Installs the host's own services again, so that the platform does not go on pointing at the
    // settings member, which is destroyed with the fixture.
    host::install(host().services());
  }

  // Downloads `url` under the cache's own name; the file name the callback gave.
  std::optional<std::string> fetch(const std::string& url) {
    // Kept apart from name because a failed download reports nullopt too; a wait on name alone
    // would run out for every failure.
    bool done = false;
    std::optional<std::string> name;
    root->add(url_image_2::create(url, [&](bool, const std::optional<std::string>& file) {
      done = true;
      name = file;
    }));
    EXPECT_TRUE(runUntil([&] { return done; })) << url;
    return name;
  }
  // Puts a file of any bytes into the cache as if it had been written age hours ago. The name
  // includes the folder, which has to exist before the file is stored.
  void placePicture(const std::string& name, const std::string& bytes, std::chrono::hours age) {
    fs::create_directories(documentPath(std::string(kPictureFolder)));
    storeDocument(name, bytes);
    // Set after the write, since writing the file gives it the current time.
    fs::last_write_time(documentPath(name), fs::file_time_type::clock::now() - age);
  }

  // The platform holds a pointer to this, so a test can change the bound between two downloads
  // without installing anything again.
  host::AppSettings settings;
};

// Same size but different colours, so comparing bytes tells which address a stored file came from.
const std::string red = testkit::encodePng(testkit::Pixels::solid(4, 4, 255, 0, 0));
const std::string green = testkit::encodePng(testkit::Pixels::solid(4, 4, 0, 255, 0));

TEST(PictureCacheNames, AreOneFileInTheirFolderAndDifferForEveryAddress) {
  // The first two addresses both shrink to Hpicsabc.png once the scheme and slashes go. The one
  // with 400 x's has 413 characters, more than a file name may have. The one with a zero byte
  // needs its length of 16 spelled out, or the string would end after the a.
  const std::string addresses[] = {
      "http://H/pics/ab/c.png",
      "http://H/pics/a/bc.png",
      "http://myflight.json",
      "http:///myflight.json",
      "https://H/pics/ab/c.png",
      "http://H/" + std::string(400, 'x') + ".png",
      "http://H/../../etc/passwd",
      std::string("http://H/a\0b.png", 16),
      "",
  };
  std::vector<std::string> names;
  for (const std::string& address : addresses) {
    const std::string name = pictureCacheName(address);
    EXPECT_TRUE(isPictureCacheName(name)) << name;
    EXPECT_LE(name.size() - kPictureFolder.size() - 1, 255u) << "one file name a file system takes";
    EXPECT_EQ(name, pictureCacheName(address)) << "the same address, the same file";
    // Each name is held against all earlier ones, so by the end every pair of addresses has been
    // compared.
    for (const std::string& other : names) EXPECT_NE(name, other) << address;
    names.push_back(name);
  }
  EXPECT_TRUE(pictureCacheName("http://H/pics/ab/c.png").ends_with("_Hpicsabc.png")) << "the readable part";
  // Only a single file directly inside the folder counts. Refused here are a plain document, the
  // folder with and without its slash, a deeper path, the parent directory and a file in another
  // folder.
  for (const char* name : {"myflight.json", "pictures", "pictures/", "pictures/a/b.png", "pictures/..", "other/a.png"})
    EXPECT_FALSE(isPictureCacheName(name)) << name;
}

TEST_F(PictureCache, TwoAddressesTheOldRuleJoinedGetTwoFilesAndTwoPictures) {
  TestServer server;
  server.reply("/pics/ab/c.png", Reply{.body = red});
  server.reply("/pics/a/bc.png", Reply{.body = green});
  const std::optional<std::string> first = fetch(server.url("/pics/ab/c.png"));
  const std::optional<std::string> second = fetch(server.url("/pics/a/bc.png"));
  ASSERT_TRUE(first && second) << ::testing::PrintToString(logLines());
  EXPECT_NE(*first, *second);
  EXPECT_TRUE(first->starts_with("pictures/")) << *first;
  EXPECT_EQ(document(*first), red);
  EXPECT_EQ(document(*second), green);
  EXPECT_EQ(server.requests().size(), 2u) << "the second address was not taken for the first";
  for (const std::string& name : {*first, *second})
    EXPECT_TRUE(host::platform().bitmaps->decodeDocument(name)) << "the picture is read back from its folder";
  EXPECT_EQ(fetch(server.url("/pics/a/bc.png")), second);
  EXPECT_EQ(server.requests().size(), 2u) << "a stored picture is not fetched again";
}

TEST_F(PictureCache, AnAddressNamingADocumentNeitherReadsNorWritesIt) {
  const std::string flight = R"({"flight": "kept"})";
  storeDocument("myflight.json", flight);
  TestServer server;
  server.reply("/myflight.json", Reply{.body = red});
  // The old rule named the first "myflight.json" and, finding it stored, gave the document
  // as the picture; the second's download wrote beside it under the address's own name.
  EXPECT_EQ(fetch("http:///myflight.json"), std::nullopt) << "no host: a failed download, not the document";
  const std::optional<std::string> stored = fetch(server.url("/myflight.json"));
  ASSERT_TRUE(stored) << ::testing::PrintToString(logLines());
  EXPECT_TRUE(stored->starts_with("pictures/")) << *stored;
  EXPECT_EQ(document("myflight.json"), flight);
  std::vector<std::string> top;
  // Lists the top level only, so a picture written beside the document instead of into the folder
  // would show up as an extra entry. The list is sorted because directory iteration has no fixed
  // order.
  for (const fs::directory_entry& e : fs::directory_iterator(documents())) top.push_back(e.path().filename());
  std::sort(top.begin(), top.end());
  EXPECT_EQ(top, (std::vector<std::string>{"myflight.json", "pictures"}));
}

TEST_F(PictureCache, PastItsBoundTheLeastRecentlyUsedPictureGoes) {
  TestServer server;
  server.reply("/new.png", Reply{.body = red});
  // Named as the cache would name this address, so the fetch below finds the file already there;
  // the server has no reply set for it.
  const std::string kept = pictureCacheName(server.url("/used.png"));
  const std::string stale = std::string(kPictureFolder) + "/stale.png";
  placePicture(kept, std::string(1000, 'k'), std::chrono::hours(3));  // the oldest file, but used below
  placePicture(stale, std::string(1000, 's'), std::chrono::hours(2));
  // The two placed files and the new picture come to 2000 + red.size() bytes, and the bound is one
  // byte less. Removing one file of 1000 bytes is therefore enough, and the test can tell which of
  // the two was chosen.
  settings.pictureCacheMB = (2000.0 + static_cast<double>(red.size()) - 1) / (1024 * 1024);  // one too many

  // Has to come before the download of /new.png: this use is what moves the older file ahead of
  // stale.png in the order of removal.
  EXPECT_EQ(fetch(server.url("/used.png")), kept);
  EXPECT_EQ(server.requests().size(), 0u) << "found stored: a use, no request";
  const std::optional<std::string> fresh = fetch(server.url("/new.png"));
  ASSERT_TRUE(fresh) << ::testing::PrintToString(logLines());

  EXPECT_EQ(document(stale), std::nullopt) << "the least recently used";
  EXPECT_EQ(document(kept), std::string(1000, 'k')) << "used since, though written first";
  EXPECT_EQ(document(*fresh), red);
  EXPECT_TRUE(logged("picture cache: removed stale.png"));

  // The total is now 1000 bytes and two tiny pictures, far below 256 MB, so another download must
  // leave the others in place.
  settings.pictureCacheMB = 256;
  server.reply("/more.png", Reply{.body = green});
  ASSERT_TRUE(fetch(server.url("/more.png")));
  EXPECT_EQ(document(kept), std::string(1000, 'k')) << "within the default bound nothing goes";
  EXPECT_EQ(document(*fresh), red);
}

TEST_F(PictureCache, ADownloadThatIsNoPictureIsNotKeptAndIsFetchedAgain) {
  TestServer server;
  // The first request gets an HTML page with the default status, so only decoding can reveal that
  // it is no picture; later requests get a real one.
  server.reply("/x.png",
               [&](size_t index) { return Reply{.body = index == 0 ? std::string("<html>gone</html>") : red}; });
  const std::string name = pictureCacheName(server.url("/x.png"));
  EXPECT_EQ(fetch(server.url("/x.png")), std::nullopt);
  EXPECT_EQ(document(name), std::nullopt);
  // The text <html>gone</html> is 6 + 4 + 7 = 17 bytes long.
  EXPECT_TRUE(logged("ERROR, not a picture:\t" + server.url("/x.png") + "\t17 bytes"))
      << ::testing::PrintToString(logLines());
  EXPECT_EQ(fetch(server.url("/x.png")), name) << "the address is fetched again, not stuck";
  EXPECT_EQ(document(name), red);
  EXPECT_EQ(server.requests().size(), 2u);
}

}  // namespace
}  // namespace zt
