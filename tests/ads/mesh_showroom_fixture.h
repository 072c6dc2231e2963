// The mesh showroom test kit: the showroom's package made in the test (our textured cube with a
// quartered texture, flat pictures at the sample sizes, a parameter file of the test's values),
// and a fixture that builds a template from one through the ad package runner in a real
// documents folder, on the virtual clock at its fixed frame time. Test thread.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "ads/mesh_showroom.h"
#include "framework/adkit/ad_file_names.h"
#include "framework/core/globals.h"
#include "tests/ads/ad_fixture.h"
#include "tests/testkit/fixtures.h"
#include "tools/sample_ads/obj_writer.h"

namespace zt::showroom_test {

using adtest::png;
using testkit::ZipEntry;

// The model: a cube whose material names "model.png", red on every face.
inline std::vector<ZipEntry> modelEntries() {
  return {{std::string(adkit::names::kShowroomModel), samples::cubeObj(3, "model.mtl")},
          {"model.mtl", samples::plateMtl("model.png")},
          png("model.png", 64, 64, 230, 40, 40)};
}

inline std::vector<ZipEntry> showroomPackage(const nlohmann::json& values) {
  std::vector<ZipEntry> e{png("bg.jpg", 480, 854, 20, 40, 80)};
  for (ZipEntry& m : modelEntries()) e.push_back(std::move(m));
  e.push_back(png("label_back_2.png", 200, 80, 190, 20, 120));
  e.push_back(png("label_back.png", 200, 80, 240, 120, 0));
  e.push_back(png("label_title.png", 200, 80, 240, 250, 240));
  e.push_back(png("logo.png", 120, 50, 255, 210, 100));
  e.push_back(png("4_tume.png", 200, 200, 250, 250, 250));
  if (!values.is_null()) e.push_back({"settings.json", nlohmann::json{{"values", values}}.dump()});
  return e;
}

class ShowroomTest : public adtest::AdFixture<> {
 protected:
  void SetUp() override {
    AdFixture::SetUp();
    showroom::registerMeshShowroomAds();
  }

  // Screen point of the outer container's centre plus (dx, dy).
  double centreX(double dx = 0) { return screenWidth / 2 + node("itemcontainer 1").absolutex() + dx; }
  double centreY(double dy = 0) { return screenHeight / 2 + node("itemcontainer 1").absolutey() + dy; }
};

}  // namespace zt::showroom_test
