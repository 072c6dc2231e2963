// The directory tiles and the airline tiles the build rendered: each entry and each airline
// has a drawing of its own. Not only different bytes: a tile that is another tile's
// drawing in other colours (one scene with a recoloured sky) is the same picture to a
// passenger, so the tiles' outlines (where the brightness changes) are compared too.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "host/common/bitmap_decoder.h"

namespace fs = std::filesystem;

namespace {

// The tiles of a folder of the build's resources, by the names the picture list gives.
std::vector<std::string> listedIn(const std::string& folder) {
  std::ifstream in(ZT_ART_LIST);
  std::vector<std::string> names;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string name;
    fields >> name;
    if (name.starts_with(folder + "/")) names.push_back(name);
  }
  return names;
}

struct Grey {
  int width = 0;
  int height = 0;
  std::vector<double> luma;
};

Grey decode(const std::string& name) {
  std::ifstream in(fs::path(ZT_BUILD_RESOURCES) / name, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  zt::host::BitmapDecoder decoder;
  const std::optional<zt::host::Bitmap> bitmap = decoder.decodeBytes(bytes);
  Grey g;
  if (!bitmap) return g;
  g.width = bitmap->width;
  g.height = bitmap->height;
  for (size_t i = 0; i + 3 < bitmap->rgba.size(); i += 4)
    g.luma.push_back(0.299 * bitmap->rgba[i] + 0.587 * bitmap->rgba[i + 1] + 0.114 * bitmap->rgba[i + 2]);
  return g;
}

// How strongly the brightness changes at each pixel: the drawing's outlines, whatever
// their colours.
std::vector<double> outlines(const Grey& g) {
  std::vector<double> out;
  for (int y = 0; y + 1 < g.height; ++y)
    for (int x = 0; x + 1 < g.width; ++x) {
      const size_t at = static_cast<size_t>(y) * static_cast<size_t>(g.width) + static_cast<size_t>(x);
      out.push_back(std::fabs(g.luma[at + 1] - g.luma[at]) +
                    std::fabs(g.luma[at + static_cast<size_t>(g.width)] - g.luma[at]));
    }
  return out;
}

// Pearson's correlation of two equally long series: 1 for outlines in the same places.
double correlation(const std::vector<double>& a, const std::vector<double>& b) {
  const double n = static_cast<double>(a.size());
  double sa = 0, sb = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    sa += a[i];
    sb += b[i];
  }
  const double ma = sa / n, mb = sb / n;
  double cov = 0, va = 0, vb = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    cov += (a[i] - ma) * (b[i] - mb);
    va += (a[i] - ma) * (a[i] - ma);
    vb += (b[i] - mb) * (b[i] - mb);
  }
  return va > 0 && vb > 0 ? cov / std::sqrt(va * vb) : 1;
}

// Two tiles whose outlines correlate this much are one drawing; distinct scenes measure
// well under it, a scene recoloured far above.
constexpr double kSameDrawing = 0.5;

TEST(DistinctPictures, EveryDirectoryTileAndEveryAirlineHasADrawingOfItsOwn) {
  struct Family {
    const char* what;
    std::vector<std::string> folders;
  };
  for (const Family& family :
       {Family{"directory tiles", {"food", "shops", "services"}}, Family{"airlines", {"airlines"}}}) {
    SCOPED_TRACE(family.what);
    std::vector<std::string> names;
    for (const std::string& folder : family.folders)
      for (std::string& name : listedIn(folder)) names.push_back(std::move(name));
    ASSERT_GT(names.size(), 1u);
    std::map<std::string, Grey> tiles;
    std::map<std::string, std::vector<double>> edges;
    for (const std::string& name : names) {
      tiles[name] = decode(name);
      ASSERT_FALSE(tiles[name].luma.empty()) << name << " did not decode";
      edges[name] = outlines(tiles[name]);
    }
    for (size_t i = 0; i < names.size(); ++i)
      for (size_t j = i + 1; j < names.size(); ++j) {
        const std::string& a = names[i];
        const std::string& b = names[j];
        ASSERT_EQ(edges[a].size(), edges[b].size()) << a << " and " << b << " differ in size";
        EXPECT_NE(tiles[a].luma, tiles[b].luma) << a << " and " << b << " are the same picture";
        EXPECT_LT(correlation(edges[a], edges[b]), kSameDrawing) << a << " and " << b << " are one drawing";
      }
  }
}

// The measure itself: a picture against itself recoloured is one drawing, against a
// different drawing it is not.
TEST(DistinctPictures, TheOutlineMeasureSeesThroughColoursButNotShapes) {
  Grey box{64, 64, std::vector<double>(64 * 64, 200)};
  Grey recoloured = box;
  Grey moved = box;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const size_t at = static_cast<size_t>(y * 64 + x);
      recoloured.luma[at] = 40;
      if (x >= 10 && x < 30 && y >= 10 && y < 30) {
        box.luma[at] = 20;
        recoloured.luma[at] = 240;
      }
      if (x >= 34 && x < 60 && y >= 30 && y < 50) moved.luma[at] = 20;
    }
  EXPECT_GT(correlation(outlines(box), outlines(recoloured)), 0.99);
  EXPECT_LT(correlation(outlines(box), outlines(moved)), kSameDrawing);
}

}  // namespace
