// Pictures decoded ahead of the first frame: each is handed out once with the pixels a
// plain decode gives, a missing or broken one leaves the same placeholder and log line as
// without the early decode, a drop frees what was never taken, and the splash a passenger
// sees is the same picture with and without it.
#include "host/common/early_pictures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "framework/draw/image.h"
#include "host/app_session.h"
#include "host/common/bitmap_decoder.h"
#include "magazine/shell/magazine.h"
#include "magazine/shell/magazine_splash.h"
#include "platform/platform.h"
#include "tests/testkit/epoch_clock.h"
#include "tests/testkit/fixtures.h"

namespace zt {
namespace {

using testkit::Pixels;

std::string resourcesRoot() { return host::platform().files->resourcesRoot(); }

// A picture with a pattern, so pixels from another picture or a wrong decode would differ.
Pixels pattern(int w, int h, uint8_t alpha) {
  Pixels p = Pixels::solid(w, h, 0, 0, 0, alpha);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      p.set(x, y, static_cast<uint8_t>(x * 7), static_cast<uint8_t>(y * 5), static_cast<uint8_t>(x ^ y), alpha);
  return p;
}

class EarlyPictures : public testkit::FilesTest {
 protected:
  void TearDown() override {
    host::sharedEarlyPictures().drop();
    FilesTest::TearDown();
  }
  host::EarlyPictures& early() { return host::sharedEarlyPictures(); }
};

TEST_F(EarlyPictures, EachPictureIsHandedOutOnceWithThePixelsOfAPlainDecode) {
  writeResource("a.png", testkit::encodePng(pattern(40, 30, 128)));  // premultiplied on the way
  writeResource("b.jpg", testkit::encodeJpeg(pattern(32, 24, 255)));
  const auto plainA = host::sharedBitmaps().decodeResource("a.png");
  const auto plainB = host::sharedBitmaps().decodeResource("b.jpg");
  ASSERT_TRUE(plainA && plainB);

  early().start(resourcesRoot(), {"a.png", "b.jpg"}, 1);
  EXPECT_FALSE(early().take(resourcesRoot() + "/other", "b.jpg")) << "another root reads other files";
  EXPECT_EQ(early().held(), 2u);

  // One worker goes in order, so once b is out, a was decoded too: with its file gone, only
  // the early result can give a's pixels.
  const auto b = early().take(resourcesRoot(), "b.jpg");
  ASSERT_TRUE(b);
  EXPECT_EQ(b->rgba, plainB->rgba);
  std::filesystem::remove(resources() / "a.png");
  const auto a = host::sharedBitmaps().decodeResource("a.png");  // the service takes it
  ASSERT_TRUE(a) << "the service did not use the early result";
  EXPECT_EQ(a->width, plainA->width);
  EXPECT_EQ(a->height, plainA->height);
  EXPECT_EQ(a->rgba, plainA->rgba);
  EXPECT_EQ(early().held(), 0u) << "nothing is kept once every picture is taken";
  EXPECT_FALSE(early().take(resourcesRoot(), "b.jpg")) << "handed out once";
  EXPECT_FALSE(host::sharedBitmaps().decodeResource("a.png")) << "handed out once, then the file is asked";
}

TEST_F(EarlyPictures, AMissingOrBrokenPictureGivesThePlaceholderAndTheLineItGaveWithoutTheEarlyDecode) {
  const std::string png = testkit::encodePng(pattern(20, 20, 255));
  struct Case {
    const char* name;
    std::string bytes;  // empty: no file
  };
  const Case cases[] = {
      {"missing.png", ""},
      {"not_a_picture.png", "these bytes are no picture"},
      {"truncated.png", png.substr(0, png.size() / 2)},
      {"../outside.png", ""},
      {"good.png", png},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.bytes.empty()) writeResource(c.name, c.bytes);
    struct Outcome {
      std::vector<std::string> lines;
      bool isImage;
      size_t heldAfter;
    };
    const auto build = [&] {
      clearLog();
      const std::shared_ptr<quad> node = image::create(c.name);
      return Outcome{logLines(), dynamic_cast<image*>(node.get()) != nullptr, early().held()};
    };
    const Outcome plain = build();
    early().start(resourcesRoot(), {c.name});
    const Outcome withEarly = build();
    EXPECT_EQ(withEarly.lines, plain.lines);
    EXPECT_EQ(withEarly.isImage, plain.isImage);
    EXPECT_EQ(plain.isImage, c.bytes == png);
    EXPECT_EQ(withEarly.heldAfter, 0u) << "a failed early decode is not kept either";
  }
}

TEST_F(EarlyPictures, ADropFreesWhatWasNeverTakenAndStopsTheWorker) {
  const std::string jpeg = testkit::encodeJpeg(pattern(200, 200, 255));
  std::vector<std::string> names;
  for (int i = 0; i < 40; ++i) {
    names.push_back("p" + std::to_string(i) + ".jpg");
    writeResource(names.back(), jpeg);
  }
  early().start(resourcesRoot(), names);
  ASSERT_TRUE(early().take(resourcesRoot(), names[0]));
  early().drop();  // the worker is most likely still decoding: it stops and is joined
  EXPECT_EQ(early().held(), 0u);
  EXPECT_FALSE(early().take(resourcesRoot(), names[1]));
  // A second start after a drop decodes again.
  early().start(resourcesRoot(), {names[2]});
  EXPECT_TRUE(early().take(resourcesRoot(), names[2]));
  // A start drops what the last one still held.
  early().start(resourcesRoot(), {names[3], names[4]});
  early().start(resourcesRoot(), {names[5]});
  EXPECT_EQ(early().held(), 1u);
  EXPECT_FALSE(early().take(resourcesRoot(), names[3]));
}

// ---- The splash as the passenger sees it ----

using testkit::EpochClock;

class EarlySplash : public testkit::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    for (const char* name : {"settings.json", "articleLikes.json", "adfeed.json"})
      host::platform().files->removeDocument(name);
  }
  void TearDown() override {
    host::sharedEarlyPictures().drop();
    FrameworkTest::TearDown();
    host::install(host().services());
  }

  // The surface `ms` after the shell was built with the wall clock at `epochMs`; the shell
  // is closed again after.
  std::vector<uint8_t> splashAfter(double epochMs, double ms) {
    EpochClock clock(host(), epochMs);
    host::Platform p = host().services();
    p.clock = &clock;
    host::install(p);
    const double start = now();
    openScene(magazine::create());
    heldAfterBuild = host::sharedEarlyPictures().held();
    linesOfBuild = logLines();
    while (now() - start < ms) frame();
    std::vector<uint8_t> pixels = surfacePixels();
    // A fresh director, globals and log for the next run, as a new test would have.
    TearDown();
    SetUp();
    return pixels;
  }
  size_t heldAfterBuild = 0;
  std::vector<std::string> linesOfBuild;
};

TEST_F(EarlySplash, BothDesignsShowTheSamePixelsWithTheirPicturesDecodedEarly) {
  struct Case {
    const char* design;
    double epochMs, atMs;
  };
  // The birds with the titles grown; the sequence at a frame over the fading wash.
  const Case cases[] = {{"birds", kBirdSplashAfterEpochMs + 1, 2600}, {"sequence", kBirdSplashAfterEpochMs, 1600}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.design);
    const std::vector<uint8_t> plain = splashAfter(c.epochMs, c.atMs);
    host::decodeSplashEarly(resourcesRoot(), c.epochMs);
    EXPECT_GT(host::sharedEarlyPictures().held(), 0u);
    const std::vector<uint8_t> early = splashAfter(c.epochMs, c.atMs);
    EXPECT_EQ(heldAfterBuild, 0u) << "the splash took every picture decoded for it";
    EXPECT_TRUE(early == plain) << "the splash differs with its pictures decoded early";
    for (const std::string& line : linesOfBuild) EXPECT_EQ(line.find("ERROR: image"), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace zt
