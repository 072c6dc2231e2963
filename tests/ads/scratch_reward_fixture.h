// The test kit of the two scratch cards with a reward: packages made in the test (pictures
// from the scratch card kit, a matte with an opaque window, a short colour clip), and a
// fixture that builds a template through the ad package runner in a real documents folder
// and hands back its root of type Root. Test thread.
#pragma once

#include <unistd.h>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/adkit/zip_object.h"
#include "framework/core/scene.h"
#include "tests/ads/scratch_card_fixture.h"
#include "tests/testkit/media.h"

namespace zt::scratch::reward_test {

using card_test::disc;
using card_test::picture;
using card_test::Rgb;
using testkit::ZipEntry;

inline bool near(const Rgb& a, const Rgb& b, int tolerance) {
  for (size_t k = 0; k < 3; ++k)
    if (std::abs(a[k] - b[k]) > tolerance) return false;
  return true;
}

// A w x h picture whose alpha is opaque only `inset` pixels inside its edges.
inline ZipEntry window(const std::string& name, int w, int h, int inset) {
  testkit::Pixels p = testkit::Pixels::solid(w, h, 255, 255, 255, 0);
  for (int y = inset; y < h - inset; ++y)
    for (int x = inset; x < w - inset; ++x) p.set(x, y, 255, 255, 255, 255);
  return {name, testkit::encodePng(p)};
}

// A clip of two colours, 150 ms each, made once per test binary.
inline const std::string& shortClip() {
  static const std::string bytes = [] {
    const auto dir = std::filesystem::temp_directory_path() / ("zt-reward-clip-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "short.mp4").string();
    if (!testkit::encodeColourClip(path, {"#204060", "#602040"}, 64, 48, 10, 150))
      ADD_FAILURE() << "ffmpeg could not encode " << path;
    std::string out = testkit::readFile(path);
    std::filesystem::remove_all(dir);
    return out;
  }();
  return bytes;
}

template <typename Root>
class RewardFixture : public testkit::FilesTest {
 protected:
  // Builds template `md5` from a package of `entries` stored under its digest, in a scene.
  Root* build(const char* md5, const std::vector<ZipEntry>& entries) {
    if (scene_) {
      root_.reset();
      loader_.reset();
      scene_.reset();
      scene::destroyInstance();
    }
    const std::string bytes = testkit::makeZip(entries);
    const std::string name = testkit::md5Of(bytes) + ".zip";
    writeDocument(name, bytes);
    scene_ = object::create("scene");
    loader_ = scene_->add(zip_object::create(documents_path{name}, std::string("ads/") + md5));
    openScene(scene_);
    frame();
    root_ = std::dynamic_pointer_cast<Root>(loader_->adRoot());
    if (!root_) ADD_FAILURE() << "nothing built";
    return root_.get();
  }
  Rgb at(int x, int y) {
    const auto p = pixel(x, y);
    return {p[0], p[1], p[2]};
  }
  void idle(int frames) {
    for (int i = 0; i < frames; ++i) frame();
  }
  // Frames with a little wall time for the video decoder, until `done` or `limitMs` of the
  // virtual clock; true when `done` held.
  template <typename Done>
  bool playUntil(Done done, double limitMs) {
    const double end = now() + limitMs;
    while (now() < end) {
      if (done()) return true;
      frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }

  std::shared_ptr<object> scene_;
  std::shared_ptr<zip_object> loader_;
  std::shared_ptr<Root> root_;
};

}  // namespace zt::scratch::reward_test
