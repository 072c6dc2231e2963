// The FFmpeg video player on clips encoded at test time: callbacks on the application
// thread, frames due on the host's clock, looping, seeking, stopping, refused sources.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/video.h"
#include "tests/testkit/framework_test.h"
#include "tests/testkit/media.h"

namespace zt::host {
namespace {

const std::vector<std::string> kColours{"#FF0000", "#00FF00", "#0000FF", "#FFFF00"};

// Four colours of 500 ms each at 10 frames a second, made once per test binary.
const std::string& clip() {
  static const std::string path = [] {
    const auto dir = std::filesystem::temp_directory_path() / ("zt-video-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string p = (dir / "four.mp4").string();
    if (!testkit::encodeColourClip(p, kColours, 64, 48, 10, 500)) ADD_FAILURE() << "ffmpeg could not encode " << p;
    return p;
  }();
  return path;
}

class VideoPlayerTest : public testkit::FrameworkTest {
 protected:
  std::shared_ptr<VideoPlayer> make() {
    std::string message;
    auto player = platform().video->createPlayer(message);
    EXPECT_NE(player, nullptr) << message;
    return player;
  }
  // One host frame (which delivers the callbacks), then a little real time so that the
  // decoder, which runs on real time, stays ahead of the virtual clock.
  void step() {
    frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  template <typename Pred>
  bool stepUntil(Pred done, int maxFrames = 600) {
    for (int i = 0; i < maxFrames; ++i, step())
      if (done()) return true;  // asked once a frame: a latch is not asked twice
    return false;
  }
  // The colour index of the latched frame, or -1 before the first frame.
  int shownColour(VideoPlayer& p) {
    if (p.videoWidth() == 0) return -1;
    return static_cast<int>(testkit::nearestColour(testkit::texturePixel(p.textureName(), 32, 24), kColours));
  }
};

TEST_F(VideoPlayerTest, PlaysTheColoursInOrderAndCompletesOnceWithoutLooping) {
  auto player = make();
  ASSERT_TRUE(player->open(clip()).ok);
  std::vector<std::string> events;
  player->onPrepared = [&] {
    events.push_back("prepared");
    player->play();
  };
  player->onCompletion = [&] { events.push_back("completion"); };
  player->onError = [&] { events.push_back("error"); };
  player->prepareAsync();
  ASSERT_TRUE(stepUntil([&] { return !events.empty(); }));
  ASSERT_EQ(events[0], "prepared");
  EXPECT_EQ(player->videoWidth(), 64);
  EXPECT_EQ(player->videoHeight(), 48);
  EXPECT_TRUE(player->isPlaying());

  std::vector<int> seen;
  const double start = now();
  while (now() - start < 3000) {
    step();
    if (player->updateTexture()) {
      const int c = shownColour(*player);
      if (seen.empty() || seen.back() != c) seen.push_back(c);
    }
  }
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3})) << "each colour once, in order";
  EXPECT_EQ(events, (std::vector<std::string>{"prepared", "completion"}));
  EXPECT_FALSE(player->isPlaying());

  player->stop();
  EXPECT_TRUE(stepUntil([&] { return !player->decoderRunning(); }, 200)) << "stop ends the worker";
}

TEST_F(VideoPlayerTest, LoopingStartsOverWithoutCompleting) {
  auto player = make();
  ASSERT_TRUE(player->open(clip()).ok);
  int completions = 0;
  player->onPrepared = [&] { player->play(); };
  player->onCompletion = [&] { ++completions; };
  player->setLooping(true);
  player->prepareAsync();
  ASSERT_TRUE(stepUntil([&] { return player->isPlaying(); }));
  std::vector<int> seen;
  const double start = now();
  while (now() - start < 3000) {
    step();
    if (player->updateTexture()) {
      const int c = shownColour(*player);
      if (seen.empty() || seen.back() != c) seen.push_back(c);
    }
  }
  ASSERT_GE(seen.size(), 5u);
  EXPECT_EQ((std::vector<int>(seen.begin(), seen.begin() + 5)), (std::vector<int>{0, 1, 2, 3, 0}));
  EXPECT_EQ(completions, 0);
  EXPECT_TRUE(player->isPlaying());
}

// The usual restart: stop and prepare again at once, while the stopped worker is still
// winding down. That must start over, not be taken for a second prepare of a live worker.
TEST_F(VideoPlayerTest, PrepareRightAfterStopStartsOver) {
  auto player = make();
  ASSERT_TRUE(player->open(clip()).ok);
  int prepared = 0;
  player->onPrepared = [&] {
    ++prepared;
    player->play();
  };
  player->prepareAsync();
  ASSERT_TRUE(stepUntil([&] { return player->isPlaying(); }));
  for (int round = 2; round <= 4; ++round) {
    player->stop();
    player->prepareAsync();
    EXPECT_TRUE(stepUntil([&] { return prepared == round && player->isPlaying(); }, 300)) << "round " << round;
  }
}

TEST_F(VideoPlayerTest, PauseHoldsTheFrameAndSeekJumpsToTheFrameDueThere) {
  auto player = make();
  ASSERT_TRUE(player->open(clip()).ok);
  player->onPrepared = [&] { player->play(); };
  player->prepareAsync();
  ASSERT_TRUE(stepUntil([&] { return player->isPlaying(); }));
  player->pause();
  const double held = player->positionMs();
  runMs(500);
  EXPECT_EQ(player->positionMs(), held);
  player->seekTo(1100);  // in the third colour (500 ms each)
  EXPECT_TRUE(stepUntil([&] { return player->updateTexture(); }, 300));
  EXPECT_EQ(shownColour(*player), 2);
  player->play();
  EXPECT_TRUE(stepUntil([&] { return player->updateTexture() && shownColour(*player) == 3; }, 300));
}

// Package videos come in any size; frame rows that are not a multiple of the scaler's
// vector width must neither be written past nor shift the picture.
TEST_F(VideoPlayerTest, ClipsOfAnyFrameSizePlayPauseAndSeek) {
  const auto dir = std::filesystem::temp_directory_path() / ("zt-video-sizes-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  for (const auto& [w, h] : {std::pair{120, 214}, std::pair{122, 70}, std::pair{66, 50}, std::pair{480, 852}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    const std::string path = (dir / (std::to_string(w) + "x" + std::to_string(h) + ".mp4")).string();
    ASSERT_TRUE(testkit::encodeColourClip(path, kColours, w, h, 10, 500));
    auto player = make();
    ASSERT_TRUE(player->open(path).ok);
    player->onPrepared = [&] { player->play(); };
    player->prepareAsync();
    ASSERT_TRUE(stepUntil([&] { return player->isPlaying(); }));
    for (const double at : {1100.0, 200.0, 1700.0}) {
      player->pause();
      player->seekTo(at);
      ASSERT_TRUE(stepUntil([&] { return player->updateTexture(); }, 300));
      ASSERT_EQ(player->videoWidth(), w);
      const size_t expected = static_cast<size_t>(at / 500);
      for (const auto& [x, y] : {std::pair{w / 2, h / 2}, std::pair{w - 2, h - 2}, std::pair{1, 1}})
        EXPECT_EQ(testkit::nearestColour(testkit::texturePixel(player->textureName(), x, y), kColours), expected)
            << "at " << at << " ms, texel " << x << "," << y;
      player->play();
      step();
    }
  }
  std::filesystem::remove_all(dir);
}

TEST_F(VideoPlayerTest, RefusedAndBrokenSourcesFailWithoutCallingBack) {
  auto player = make();
  struct Case {
    std::string source;
    bool opens;
  };
  const auto dir = std::filesystem::path(clip()).parent_path();
  std::ofstream(dir / "garbage.mp4") << std::string(5000, 'x');
  const Case cases[] = {
      {"", false},
      {(dir / "missing.mp4").string(), false},
      {dir.string(), false},  // a folder
      {"ftp://127.0.0.1/clip.mp4", false},
      {"file://" + clip(), false},
      {"concat:" + clip(), false},  // not a file of that name
      {(dir / "garbage.mp4").string(), true},
  };
  for (const Case& c : cases) EXPECT_EQ(player->open(c.source).ok, c.opens) << c.source;

  // The garbage file opens (it exists) but preparing it reports an error, not prepared.
  std::vector<std::string> events;
  player->onPrepared = [&] { events.push_back("prepared"); };
  player->onError = [&] { events.push_back("error"); };
  player->prepareAsync();
  ASSERT_TRUE(stepUntil([&] { return !events.empty(); }));
  EXPECT_EQ(events, std::vector<std::string>{"error"});
  EXPECT_FALSE(player->updateTexture());
  EXPECT_TRUE(stepUntil([&] { return !player->decoderRunning(); }, 200));
}

TEST_F(VideoPlayerTest, StreamsOverHttpFromALoopbackServerWithBufferingUpdates) {
  std::ifstream in(clip(), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  httplib::Server server;
  server.Get("/four.mp4",
             [&](const httplib::Request&, httplib::Response& res) { res.set_content(bytes, "video/mp4"); });
  const int port = server.bind_to_any_port("127.0.0.1");
  ASSERT_GT(port, 0);
  std::thread serving([&] { server.listen_after_bind(); });

  auto player = make();
  ASSERT_TRUE(player->open("http://127.0.0.1:" + std::to_string(port) + "/four.mp4").ok);
  std::vector<double> buffering;
  player->onBufferingUpdate = [&](double percent) { buffering.push_back(percent); };
  player->onPrepared = [&] { player->play(); };
  player->prepareAsync();
  std::vector<int> seen;
  const double start = now();
  while (now() - start < 2500) {
    step();
    if (player->updateTexture()) {
      const int c = shownColour(*player);
      if (seen.empty() || seen.back() != c) seen.push_back(c);
    }
  }
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3}));
  ASSERT_FALSE(buffering.empty());
  EXPECT_TRUE(std::is_sorted(buffering.begin(), buffering.end()));
  EXPECT_EQ(buffering.back(), 100);
  player.reset();
  server.stop();
  serving.join();
}

TEST_F(VideoPlayerTest, ACallbackMayDestroyItsPlayer) {
  auto player = make();
  ASSERT_TRUE(player->open(clip()).ok);
  bool prepared = false;
  player->onPrepared = [&] {
    prepared = true;
    player.reset();  // joins the worker inside the callback
  };
  auto other = make();
  ASSERT_TRUE(other->open(clip()).ok);
  bool otherPrepared = false;
  other->onPrepared = [&] { otherPrepared = true; };
  player->prepareAsync();
  other->prepareAsync();
  EXPECT_TRUE(stepUntil([&] { return prepared && otherPrepared; }));
  EXPECT_EQ(player, nullptr);
}

}  // namespace
}  // namespace zt::host
