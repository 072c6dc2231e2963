// Video nodes playing clips from test packages through the headless host's FFmpeg
// player, drawn and read back; where a package's video is copied and which names a
// package may give; and every way creation fails without failing the caller.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "framework/core/globals.h"
#include "framework/core/zipfile.h"
#include "framework/draw/video.h"
#include "platform/defaults.h"
#include "platform/zip.h"
#include "tests/testkit/fixtures.h"
#include "tests/testkit/media.h"

namespace zt {
namespace {

using Rgba = std::array<int, 4>;
// The order matters twice: the clip is encoded from this list and colourAtCentre() returns an
// index into it, so red reads as 0, yellow as 3, and correct playback gives 0, 1, 2, 3.
const std::vector<std::string> kColours{"#FF0000", "#00FF00", "#0000FF", "#FFFF00"};

// Clips made once per test binary with the ffmpeg command line.
std::string clipBytes(const std::vector<std::string>& colours, const std::string& name) {
  // The process id keeps test binaries that run at the same time from reading each other's
  // half-written clips.
  const auto dir = std::filesystem::temp_directory_path() / ("zt-video-node-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / name).string();
  // A clip already on disk is reused. A failed encode is recorded without leaving the function,
  // because a fatal gtest assertion cannot be used where a value is returned.
  if (!std::filesystem::exists(path) && !testkit::encodeColourClip(path, colours, 64, 48, 10, 400))
    ADD_FAILURE() << "ffmpeg could not encode " << path;
  return testkit::readFile(path);
}
const std::string& fourColours() {
  static const std::string bytes = clipBytes(kColours, "four.mp4");
  return bytes;
}
const std::string& allYellow() {
  static const std::string bytes = clipBytes({"#FFFF00"}, "yellow.mp4");
  return bytes;
}

class Video : public testkit::FilesTest {
 protected:
  // The package is current only while create() runs: the scope ends on return. The node must
  // therefore have taken what it needs by then, and a later bare video::create() finds no package
  // open.
  std::shared_ptr<video> fromPackage(const std::vector<testkit::ZipEntry>& entries, const std::string& source) {
    auto package = host::platform().zip->open(testkit::makeZip(entries));
    EXPECT_NE(package, nullptr);
    ZipfileScope scope(*package);
    return video::create(source);
  }
  // A frame, then real time for the decoder, which runs on the wall clock.
  void step() {
    // The sleep gives each step a minimum length in real time, so a loop of 300 steps waits at
    // least 600 ms for the decoder before giving up.
    frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  int colourAtCentre() {
    const Rgba p = pixel(240, 427);
    // Every colour in kColours has a channel at 255, so a pixel dark in all three is background.
    // Without this test nearestColour() would still pick an entry: (30, 30, 30) must give -1,
    // while (250, 10, 5) gives 0.
    if (p[0] < 40 && p[1] < 40 && p[2] < 40) return -1;  // nothing drawn
    return static_cast<int>(testkit::nearestColour(p, kColours));
  }
  int count(const std::string& line) {
    // Whole lines are compared, so a longer line that merely contains the text is not counted.
    // Both iterators must come from one container, which needs logLines() to return a reference.
    return static_cast<int>(std::count(logLines().begin(), logLines().end(), line));
  }
};

TEST_F(Video, AFourColourClipFromThePackagePlaysOnceInOrderAndStopsAtUnload) {
  auto node = fromPackage({{"four.mp4", fourColours()}}, "four.mp4");
  ASSERT_NE(node->player, nullptr);
  ASSERT_NE(node->glProgram, nullptr);
  EXPECT_EQ(node->identifier, "video(four.mp4)");
  EXPECT_EQ(testkit::readFile(documents() / "videos" / "four.mp4"), fourColours()) << "copied for the player";
  EXPECT_FALSE(std::filesystem::exists(documents() / "four.mp4")) << "never into the documents root";
  EXPECT_EQ(node->size.width, 480);
  auto root = object::create("root");
  root->add(node);
  openScene(root);

  std::vector<int> seen;
  bool preparedFirst = false;
  const double start = now();
  // The loop runs for its full window instead of ending at onCompletion, so a second round or a
  // second completion line would be caught.
  while (now() - start < 2500) {
    step();
    const int c = colourAtCentre();
    // Read only at the first drawn colour, while `seen` is still empty, so this has to stay above
    // the push_back.
    if (c >= 0 && seen.empty()) preparedFirst = logged("onPrepared");
    // Repeats collapse into one entry: readings of -1, 0, 0, 1, 2, 2, 3 leave {0, 1, 2, 3}. A clip
    // that started over would add another 0 at the end.
    if (c >= 0 && (seen.empty() || seen.back() != c)) seen.push_back(c);
  }
  EXPECT_TRUE(preparedFirst) << "no frame before onPrepared";
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(count("onCompletion"), 1) << "looping is off";
  EXPECT_EQ(count("onPrepared"), 1);
  EXPECT_EQ(colourAtCentre(), 3) << "the last frame stays";

  node->removeSelf();
  frame();
  EXPECT_EQ(count("calling stop for video"), 1);
  // The stop is logged within a frame, but the decoder thread ends in its own time, so it is
  // polled for up to 200 steps. The local `node` keeps the player reachable after removal from the
  // scene.
  for (int i = 0; i < 200 && node->player->decoderRunning(); ++i) step();
  EXPECT_FALSE(node->player->decoderRunning()) << "the decoder thread ended";
  node.reset();
  EXPECT_EQ(count("calling stop for video"), 1) << "destruction does not stop it again";
}

TEST_F(Video, AnEntryNamedExactlyAsTheSourceIsTheOneWritten) {
  // Both names contain the source; the longer one is listed last.
  auto node = fromPackage({{"four.mp4", fourColours()}, {"old_four.mp4", allYellow()}}, "four.mp4");
  EXPECT_EQ(testkit::readFile(documents() / "videos" / "four.mp4"), fourColours());
  // Without an exact name the last listed entry containing the source is written.
  auto other = fromPackage({{"a_clip.mp4", fourColours()}, {"b_clip.mp4", allYellow()}}, "clip.mp4");
  // The copy takes the name the caller asked for, clip.mp4, not the name of the entry it came
  // from, b_clip.mp4.
  EXPECT_EQ(testkit::readFile(documents() / "videos" / "clip.mp4"), allYellow());
  EXPECT_NE(other->glProgram, nullptr);
}

TEST_F(Video, NoMatchingEntryOpensNothingEvenWithAStaleDocumentsFile) {
  // The stale file is a playable clip, so falling back to it would show up as a program and a
  // colour on screen.
  writeDocument("four.mp4", fourColours());  // another ad's video
  auto node = fromPackage({{"unrelated.png", "x"}}, "four.mp4");
  EXPECT_TRUE(logged("ERROR: video not in the ad package: four.mp4"));
  // A player exists even when nothing was opened; glProgram is what tells the two cases apart.
  ASSERT_NE(node->player, nullptr);
  EXPECT_EQ(node->glProgram, nullptr);
  auto bare = video::create("four.mp4");  // no package open at all
  EXPECT_EQ(bare->glProgram, nullptr);
  auto root = object::create("root");
  root->add(node);
  root->add(bare);
  openScene(root);
  for (int i = 0; i < 30; ++i) step();
  EXPECT_EQ(colourAtCentre(), -1);
  EXPECT_FALSE(logged("onPrepared"));
  node->play();
  node->stop();  // passed to a player that opened nothing
}

TEST_F(Video, NamesThatAreNotOneFileNameAreRefused) {
  for (const std::string source : {"../four.mp4", "sub/four.mp4", "..", "a\\b.mp4"}) {
    // One of the refused sources, sub/four.mp4, matches an entry exactly, so its refusal comes
    // from the form of the name and not from a failed lookup.
    auto node = fromPackage({{"four.mp4", fourColours()}, {"sub/four.mp4", fourColours()}}, source);
    EXPECT_TRUE(logged("ERROR: video name refused: " + source));
    EXPECT_EQ(node->glProgram, nullptr);
  }
  EXPECT_FALSE(std::filesystem::exists(documents().parent_path() / "four.mp4"));
}

// A package naming its video after one of the app's files (with an entry of that name)
// must not replace that file: the settings, the tracked flight, the likes, the ad feed or
// another ad's package.
TEST_F(Video, AHostileVideoNameLeavesTheSettingsAsTheyWere) {
  const std::string otherPackage = testkit::md5Of("another ad") + ".zip";
  for (const std::string& name : {std::string("settings.json"), std::string("myflight.json"),
                                  std::string("articleLikes.json"), std::string("adfeed.json"), otherPackage}) {
    const std::string original = R"({"tutorialPassed":1})";
    writeDocument(name, original);
    clearLog();
    // The package does hold an entry with the very name asked for, so a lookup would succeed and
    // only the name check can stop the copy.
    auto node = fromPackage({{name, "EVIL"}, {"four.mp4", fourColours()}}, name);
    EXPECT_TRUE(logged("ERROR: video name refused: " + name)) << name;
    EXPECT_EQ(node->glProgram, nullptr) << name;
    EXPECT_EQ(testkit::readFile(documents() / name), original) << name;
    EXPECT_FALSE(std::filesystem::exists(documents() / "videos" / name)) << name;
  }
}

TEST_F(Video, OnlyVideoFileNamesAreAccepted) {
  // A.MP4 and c.Mov show that case is ignored; x.json.mp4 shows that only the last extension
  // counts.
  for (const char* name : {"a.mp4", "A.MP4", "b.webm", "intro.m4v", "c.Mov", "d.3gp", "e.mkv", "x.json.mp4"})
    EXPECT_TRUE(isVideoFileName(name)) << name;
  // The near misses each break one rule: .mp4 has nothing before the dot, "a.mp4 " ends in a
  // space, and a.mp4.zip has the wrong last extension.
  for (const char* name : {"a.json", "a", "mp4", ".mp4", "a.mp4.zip", "a.mp4 ", "a.", "", "../a.mp4", "v/a.mp4",
                           "a\\b.mp4", "settings.json"})
    EXPECT_FALSE(isVideoFileName(name)) << name;
}

TEST_F(Video, AnAddressFromAPackageNeverStreams) {
  for (const std::string address : {"http://127.0.0.1:9/four.mp4", "https://127.0.0.1:9/four.mp4"}) {
    clearLog();
    // The entry equals the last part of the address, so cutting the address down to its file name
    // would find it; the check for videos/four.mp4 below rules that out.
    auto node = fromPackage({{"four.mp4", fourColours()}}, address);
    EXPECT_TRUE(logged("ERROR: video name refused: " + address)) << address;
    EXPECT_EQ(node->glProgram, nullptr) << address << " was opened";
    auto root = object::create("root");
    root->add(node);
    openScene(root);
    for (int i = 0; i < 30; ++i) step();
    EXPECT_FALSE(logged("onError")) << "nothing was fetched from " << address;
    EXPECT_FALSE(std::filesystem::exists(documents() / "videos" / "four.mp4"));
  }
}

TEST_F(Video, HttpsAddressesStreamLikeHttpOnes) {
  // Holds both nodes beyond their loop pass, so they are still alive when their errors arrive.
  // They are never added to a scene.
  std::vector<std::shared_ptr<video>> nodes;
  for (const std::string address : {"http://127.0.0.1:9/clip.mp4", "https://127.0.0.1:9/clip.mp4"}) {
    auto node = nodes.emplace_back(video::create(address));
    EXPECT_EQ(node->identifier, "video(" + address + ")");
    ASSERT_NE(node->player, nullptr);
    EXPECT_NE(node->glProgram, nullptr) << address << " is opened as an address";
    EXPECT_FALSE(std::filesystem::exists(documents() / "clip.mp4"));
  }
  // Nothing listens on port 9: both report an error on the application thread.
  for (int i = 0; i < 300 && count("onError") < 2; ++i) step();
  EXPECT_EQ(count("onError"), 2);
}

TEST_F(Video, AMissingPlayerOrABrokenClipDrawsNothingAndFailsNothing) {
  host::MissingVideo missing;
  host::Platform p = host::platform();
  p.video = &missing;
  const host::Platform previous = host::install(p);
  auto none = fromPackage({{"four.mp4", fourColours()}}, "four.mp4");
  // The real player goes back in straight after the first node is created, since the broken clip
  // below needs it to reach onError.
  host::install(previous);
  EXPECT_TRUE(logged("ERROR: video player returned: host service missing: Video::createPlayer"));
  EXPECT_EQ(none->player, nullptr);
  none->play();
  none->stop();

  // The name is acceptable and the entry exists, so the failure comes from the content, after
  // opening.
  auto broken = fromPackage({{"broken.mp4", std::string(4000, 'x')}}, "broken.mp4");
  auto root = object::create("root");
  root->add(none);
  root->add(broken);
  openScene(root);
  for (int i = 0; i < 300 && !logged("onError"); ++i) step();
  EXPECT_TRUE(logged("onError"));
  EXPECT_EQ(colourAtCentre(), -1);
  none->unload();
  EXPECT_FALSE(logged("calling stop for video")) << "nothing to stop without a player";
}

// The phone's own system decides, never the build's `appOs`.
class AndroidApp final : public host::App {
 public:
  explicit AndroidApp(std::string version) : version_(std::move(version)) {}
  Size screenSize() const override { return {480, 854}; }
  std::string osName() const override { return "android"; }
  // Together with osName() this is what the test varies; the remaining overrides only complete the
  // interface.
  std::string osVersion() const override { return version_; }
  void setFullscreen(bool) override {}
  void setContinuousRendering(bool) override {}
  void setCallbacks(host::AppCallbacks) override {}
  void quit() override {}

 private:
  std::string version_;
};

TEST_F(Video, OnlyAnOldAndroidDisablesVideo) {
  // With appOs already "android", a player for the first node shows that the decision does not
  // rest on that value.
  EXPECT_EQ(appOs, "android");
  auto here = video::create("http://127.0.0.1:9/x.mp4");
  EXPECT_NE(here->player, nullptr) << "the headless host is Linux";

  AndroidApp old("13"), current("14");
  for (AndroidApp* app : {&old, &current}) {
    host::Platform p = host::platform();
    p.app = app;
    const host::Platform previous = host::install(p);
    auto node = video::create("http://127.0.0.1:9/x.mp4");
    host::install(previous);
    // One comparison covers both sides of the limit: for "13" the player must be null, for "14" it
    // must not be.
    EXPECT_EQ(node->player == nullptr, app == &old) << app->osVersion();
  }
  EXPECT_TRUE(logged("NOTE: disabled video due to OS version: 13"));
}

}  // namespace
}  // namespace zt
