// The motion ads' test kit: a fixture that builds a template from a package made in the test
// through the ad package runner in a real documents folder, sets what the headless sensors
// read, finds nodes by label and ends the ad as the host does. Test thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/adkit/zip_object.h"
#include "framework/device/sensors2.h"
#include "tests/testkit/fixtures.h"

namespace zt::motion_test {

using testkit::ZipEntry;

inline ZipEntry png(const std::string& name, int w, int h, uint8_t r, uint8_t g, uint8_t b) {
  return {name, testkit::encodePng(testkit::Pixels::solid(w, h, r, g, b))};
}

class MotionAd : public testkit::FilesTest {
 protected:
  // Builds template `md5` from a package of `entries` stored under its digest, in a scene.
  std::shared_ptr<object> build(const char* md5, const std::vector<ZipEntry>& entries) {
    const std::string bytes = testkit::makeZip(entries);
    const std::string name = testkit::md5Of(bytes) + ".zip";
    writeDocument(name, bytes);
    scene_ = object::create("scene");
    loader_ = scene_->add(zip_object::create(documents_path{name}, std::string("ads/") + md5));
    openScene(scene_);
    root_ = loader_->adRoot();
    if (!root_) ADD_FAILURE() << "nothing built";
    return root_;
  }
  // The host's end of the ad: deactivate, remove, a frame.
  void endAd() {
    loader_->deactivate();
    loader_->removeSelf();
    frame();
  }
  void gyroscope(double y) { host().sensors().setValues(host::ScriptedSensors::kGyroscope, {0, y, 0}); }
  void accelerometer(double x, double y, double z = 0) {
    host().sensors().setValues(host::ScriptedSensors::kAccelerometer, {x, y, z});
  }
  // The first node of the ad's tree labelled `label`, depth first; fails the test when none is.
  object& node(const std::string& label) {
    object* found = nullptr;
    std::function<void(object&)> walk = [&](object& n) {
      if (!found && n.identifier == label) found = &n;
      for (auto& c : n.children)
        if (!found) walk(*c);
    };
    if (root_) walk(*root_);
    if (!found) {
      ADD_FAILURE() << "no node " << label;
      return *scene_;
    }
    return *found;
  }
  int count(const std::string& line) {
    return static_cast<int>(std::count(logLines().begin(), logLines().end(), line));
  }

  std::shared_ptr<object> scene_, root_;
  std::shared_ptr<zip_object> loader_;
};

}  // namespace zt::motion_test
