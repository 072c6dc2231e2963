// The in-process ad template fixture and the pieces its packages are made of (solid pictures,
// short colour clips): builds a template from a package made in the test,
// stored under its digest in a real documents folder and opened by the ad package runner in
// a scene of its own; the ad's root (of type Root), its nodes by identifier, the screen read
// back at a point and the frames the tests step. The ad is released before the host is.
// Test thread only.
#pragma once

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/adkit/zip_object.h"
#include "framework/core/object.h"
#include "framework/core/scene.h"
#include "tests/ads/rgb.h"
#include "tests/testkit/fixtures.h"
#include "tests/testkit/media.h"

namespace zt::adtest {

// A solid picture of w x h, encoded as PNG whatever the entry's name says.
inline testkit::ZipEntry png(const std::string& name, int w, int h, uint8_t r = 200, uint8_t g = 60, uint8_t b = 60) {
  return {name, testkit::encodePng(testkit::Pixels::solid(w, h, r, g, b))};
}

// A clip of `colours` ("#RRGGBB") in turn, `msPerColour` each, 64 x 48 at 10 frames a second,
// encoded in a temporary folder named after `tag` and read back; a failure when ffmpeg
// cannot make it.
inline std::string shortClipBytes(const std::string& tag, const std::vector<std::string>& colours, int msPerColour) {
  const auto dir = std::filesystem::temp_directory_path() / ("zt-" + tag + "-clip-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "short.mp4").string();
  if (!testkit::encodeColourClip(path, colours, 64, 48, 10, msPerColour))
    ADD_FAILURE() << "ffmpeg could not encode " << path;
  std::string out = testkit::readFile(path);
  std::filesystem::remove_all(dir);
  return out;
}

template <typename Root = object>
class AdFixture : public testkit::FilesTest {
 protected:
  void TearDown() override {
    releaseAd();
    FilesTest::TearDown();
  }

  // Builds template `md5` from a package of `entries` stored under its digest, in a scene;
  // the root, or null with a failure when nothing (or no Root) was built.
  std::shared_ptr<Root> build(const char* md5, const std::vector<testkit::ZipEntry>& entries) {
    return openAd(md5, entries, true);
  }
  // As build, with the first frame left to the test: what the sensors read on it is the
  // test's to set.
  std::shared_ptr<Root> buildWithoutFrame(const char* md5, const std::vector<testkit::ZipEntry>& entries) {
    return openAd(md5, entries, false);
  }
  // As build, but a second build in one test starts from a fresh director, not over the
  // first ad's fade.
  std::shared_ptr<Root> buildFresh(const char* md5, const std::vector<testkit::ZipEntry>& entries) {
    if (scene_) {
      releaseAd();
      scene::destroyInstance();
    }
    return build(md5, entries);
  }
  // Drops the ad, its runner and its scene (the root first).
  void releaseAd() {
    root_.reset();
    loader_.reset();
    scene_.reset();
  }

  // The first node of `from`'s subtree with `identifier`, depth first in child order.
  static object* find(object& from, const std::string& identifier) {
    if (from.identifier == identifier) return &from;
    for (auto& child : from.children)
      if (object* found = find(*child, identifier)) return found;
    return nullptr;
  }
  // The first node of the ad's tree with `identifier` as a T; a failure when there is none
  // (then the root, or the scene when nothing was built).
  template <typename T = object>
  T& node(const std::string& identifier) {
    if (object* found = root_ ? find(*root_, identifier) : nullptr) {
      if (auto* typed = dynamic_cast<T*>(found)) return *typed;
    }
    ADD_FAILURE() << "no node " << identifier;
    return dynamic_cast<T&>(root_ ? static_cast<object&>(*root_) : *scene_);
  }

  Rgb at(int x, int y) {
    const auto p = pixel(x, y);
    return {p[0], p[1], p[2]};
  }
  static bool near(const Rgb& a, const Rgb& b, int tolerance) { return nearRgb(a, b, tolerance); }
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

  std::string package_;  // the package file, in the documents folder
  std::shared_ptr<object> scene_;
  std::shared_ptr<zip_object> loader_;
  std::shared_ptr<Root> root_;

 private:
  std::shared_ptr<Root> openAd(const char* md5, const std::vector<testkit::ZipEntry>& entries, bool firstFrame) {
    const std::string bytes = testkit::makeZip(entries);
    package_ = testkit::md5Of(bytes) + ".zip";
    writeDocument(package_, bytes);
    scene_ = object::create("scene");
    loader_ = scene_->add(zip_object::create(documents_path{package_}, std::string("ads/") + md5));
    openScene(scene_);
    if (firstFrame) frame();
    root_ = std::dynamic_pointer_cast<Root>(loader_->adRoot());
    if (!root_) ADD_FAILURE() << "nothing built";
    return root_;
  }
};

}  // namespace zt::adtest
