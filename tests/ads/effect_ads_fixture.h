// The test kit of the particle splash, falling sprites and magnifier ads: solid and drawn
// pictures for their packages, and a fixture that builds a template from a package through
// the ad package runner in a real documents folder and can remove it again. Test thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/falling_sprites.h"
#include "ads/magnifier.h"
#include "ads/particle_splash.h"
#include "framework/adkit/zip_object.h"
#include "framework/core/scene.h"
#include "tests/testkit/fixtures.h"

namespace zt::effect_test {

using testkit::ZipEntry;

inline ZipEntry png(const std::string& name, int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
  return {name, testkit::encodePng(testkit::Pixels::solid(w, h, r, g, b, a))};
}
inline ZipEntry painted(const std::string& name, int w, int h,
                        const std::function<void(int x, int y, testkit::Pixels& p)>& paint) {
  testkit::Pixels p = testkit::Pixels::solid(w, h, 0, 0, 0, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) paint(x, y, p);
  return {name, testkit::encodePng(p)};
}
inline ZipEntry json(const std::string& name, const nlohmann::json& v) { return {name, v.dump()}; }

class EffectAd : public testkit::FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    particles::registerParticleSplashAd();
    sprites::registerFallingSpritesAd();
    magnifier::registerMagnifierAds();
  }

  // Builds template `md5` from a package of `entries`, in a scene, and draws one frame.
  std::shared_ptr<object> build(const char* md5, const std::vector<ZipEntry>& entries) {
    const std::string bytes = testkit::makeZip(entries);
    const std::string name = testkit::md5Of(bytes) + ".zip";
    writeDocument(name, bytes);
    scene_ = object::create("scene");
    page_ = scene_->add(object::create("page"));
    loader_ = page_->add(zip_object::create(documents_path{name}, std::string("ads/") + md5));
    openScene(scene_);
    frame();
    root_ = loader_->adRoot();
    if (!root_) ADD_FAILURE() << "nothing built";
    return root_;
  }
  // What the host does when the ad goes: deactivate, remove, one frame for the release.
  void removeAd() {
    loader_->deactivate();
    loader_->removeSelf();
    frame();
  }
  // For tests that read no pixels: a 120 x 214 surface (the logical screen stays 480 x
  // 854), so their many frames cost the rasteriser little.
  void smallSurface() { useDevice(120, 214); }
  size_t textures() const { return scene::instance().registeredTextureCount(); }

  std::shared_ptr<object> scene_, page_, root_;
  std::shared_ptr<zip_object> loader_;
};

}  // namespace zt::effect_test
