// Readability of every screen a passenger reads: for each text on the home screen (with and
// without a tracked flight), both boards, my flight, the settings tiles and the web view's
// header, in both languages, the contrast ratio between its colour and what lies behind it
// on a screenshot is at least 4.5:1 (3:1 from 24 logical units up and for the close icon).
// Each reading is printed, so a run shows the whole table. Test thread.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iostream>
#include <ostream>
#include <string>
#include <vector>

#include "framework/core/globals.h"
#include "framework/draw/html_text.h"
#include "framework/draw/text.h"
#include "framework/widgets/carousel_vertical.h"
#include "magazine/flights/articlepage_lead.h"
#include "magazine/flights/myflight.h"
#include "magazine/shell/overlays.h"
#include "tests/magazine/flights/flight_pages_fixture.h"
#include "tests/testkit/contrast.h"

namespace zt {
namespace {

using testkit::Rgb;

constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kNavy{0x0B, 0x1F, 0x3A};  // the icons' glyph colour

// A text to read: the band it lies in, its colour and its size in logical units.
struct Label {
  std::string name;
  testkit::LogicalBox band;
  Rgb colour;
  double sizeUnits;
  bool block = false;  // a laid-out text block: its colour is one of kTextColours
};

bool shown(const object& node) {
  for (const object* n = &node; n; n = n->owner())
    if (!n->visible || n->alpha <= 0.01) return false;
  return true;
}

Rgb rgbOf(const Colour& c) {
  return {static_cast<int>(std::lround(c.red * 255)), static_cast<int>(std::lround(c.green * 255)),
          static_cast<int>(std::lround(c.blue * 255))};
}

double scaleOf(const object_base& node) {
  double s = node.scale.y;
  for (const object_base* p = node.owner(); p; p = p->owner()) s *= p->scale.y;
  return s;
}

// The colours the pages give their texts: a laid-out text block keeps no colour, so it is
// read in the first of them that its band holds.
constexpr Rgb kTextColours[] = {{255, 255, 255},    {0xFF, 0xC8, 0x00}, {0xFF, 0x58, 0x00},
                                {0xF2, 0x65, 0x28}, {0xFF, 0xF3, 0x00}, {0xFF, 0xA2, 0x00}};

// Every text shown in `node`'s subtree that lies on the screen, `name` its prefix. A text
// node knows its colour and size; a laid-out text block does not, so the caller names
// them (`blockColour`, `blockUnits`, before the subtree's scale).
void collect(const object& node, const std::string& name, std::vector<Label>& out, Rgb blockColour = kWhite,
             double blockUnits = 20) {
  const testkit::LogicalBox box = testkit::screenBoxOf(node);
  // All its height on the screen (a row scrolled half out of view is read once it is in),
  // and some of its width: the ticker runs wider than the screen.
  const bool onScreen = box.width > 1 && box.height > 1 && box.x + box.width > 0 && box.x < screenWidth &&
                        box.y >= -1 && box.y + box.height <= screenHeight + 1;
  if (const auto* line = dynamic_cast<const text*>(&node); line && onScreen && shown(node)) {
    out.push_back({name + " \"" + line->content + "\"", box, rgbOf(line->color), line->fontsize * scaleOf(node)});
    return;
  }
  if (const auto* block = dynamic_cast<const text_block*>(&node)) {
    if (onScreen && shown(node) && !block->string.empty())
      out.push_back({name + " \"" + block->string + "\"", box, blockColour, blockUnits * scaleOf(node), true});
    return;
  }
  for (const auto& child : node.children) collect(*child, name, out, blockColour, blockUnits);
}

// The section fronts' titles of the strip's cards on the screen (white, 60 units before
// the strip's scale).
void collectCards(const object& node, std::vector<Label>& out) {
  if (node.identifier.rfind("categories/", 0) == 0) {
    collect(node, "card " + node.identifier.substr(11), out, kWhite, 60);
    return;
  }
  for (const auto& child : node.children) collectCards(*child, out);
}

// The settings screen's tiles.
void collectTiles(const object& node, std::vector<Label>& out) {
  if (node.identifier.rfind("settings tile", 0) == 0) {
    collect(node, node.identifier, out);
    return;
  }
  for (const auto& child : node.children) collectTiles(*child, out);
}

struct Screen {
  const char* name;
  bool tracked;
  const char* language;
};

void PrintTo(const Screen& s, std::ostream* os) { *os << s.name << " " << s.language; }

class Contrast : public testkit::FlightPagesTest, public ::testing::WithParamInterface<Screen> {
 protected:
  // Builds the view on the screen's state and returns its labels.
  std::vector<Label> open(const Screen& s) {
    pin(testkit::kMorningMs, testkit::kZone, "11:05");
    buildView(s.tracked ? testkit::boardRecord("departures", 5) : nlohmann::json());
    shell->setLanguage(s.language, false);
    stepFor(1500);
    std::vector<Label> labels;
    const std::string screen = s.name;
    if (screen == "home") {
      EXPECT_TRUE(stepUntil([&] { return shell->builtLeadPage() != nullptr; }, 3000));
      stepFor(1800);
      auto* lead = dynamic_cast<articlepage_lead*>(shell->builtLeadPage());
      if (!lead) return labels;
      collect(*lead, "lead", labels, kWhite, 24);
      if (s.tracked) {
        // The countdown is read while the ticker runs: the case where the two used to meet.
        EXPECT_TRUE(lead->emergency()) << "the ticker runs";
        const std::string& boarding = shell->translations->flight.boarding_starts;
        EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [&](const Label& l) {
          return l.name.find(boarding) != std::string::npos;
        })) << "the countdown line is read";
      }
      collectCards(*shell->scaleable, labels);
    } else if (screen == "departures" || screen == "arrivals") {
      articlepage& page = enterSection(screen == "departures" ? 2 : 3);
      stepUntil([&] { return page.body() != nullptr; }, 3000);
      page.scroller->movetoy(-screenHeight, true);
      stepFor(3500);
      if (page.body()) collect(*page.body(), screen, labels, kWhite, 20);
    } else if (screen == "my flight") {
      articlepage& page = enterSection(1);
      myflight& mine = bodyOf<myflight>(page);
      stepUntil([&] { return mine.builds > 0; }, 3000);
      page.scroller->movetoy(-screenHeight, true);
      stepFor(1500);
      collect(mine, "my flight", labels, kWhite, 18);
    } else if (screen == "settings") {
      shell->settingsstack->moveto(0);
      stepFor(1500);
      collectTiles(*shell->settingsstack, labels);
    } else if (screen == "web") {
      shell->showUrl(OverlayLink{.urlLink = "https://airport.example/parking"});
      stepFor(1500);
      if (shell->webside)
        for (const auto& child : shell->webside->children)
          if (child->identifier.find("icons/delete.png") != std::string::npos)
            labels.push_back({"close icon", testkit::screenBoxOf(*child), kNavy, 24});
    }
    return labels;
  }
};

TEST(ContrastMeasure, GivesTheWcagRatiosAndTheThresholdsBySize) {
  struct Case {
    Rgb a, b;
    double ratio;
  };
  const Case cases[] = {{{0, 0, 0}, {255, 255, 255}, 21.0},
                        {{255, 255, 255}, {255, 255, 255}, 1.0},
                        {{0x77, 0x77, 0x77}, {255, 255, 255}, 4.48},
                        {{255, 0, 0}, {255, 255, 255}, 4.0},
                        {{255, 255, 255}, {0, 0, 255}, 8.59}};
  for (const Case& c : cases) {
    EXPECT_NEAR(testkit::contrastRatio(c.a, c.b), c.ratio, 0.01) << testkit::hexOf(c.a) << testkit::hexOf(c.b);
    EXPECT_DOUBLE_EQ(testkit::contrastRatio(c.a, c.b), testkit::contrastRatio(c.b, c.a));
  }
  EXPECT_EQ(testkit::requiredContrast(23.9), 4.5);
  EXPECT_EQ(testkit::requiredContrast(24), 3.0);
}

TEST(ContrastMeasure, ReadsTheBackgroundBehindTheGlyphsNotTheGlyphs) {
  // A 40 x 10 surface: white "glyph" columns over navy on the left half and over white on
  // the right; the band over each half reads that half's background.
  const int w = 40, h = 10;
  std::vector<uint8_t> px(static_cast<size_t>(w * h * 4), 255);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w / 2; ++x) {
      const bool glyph = x % 5 == 2;
      const size_t at = static_cast<size_t>((y * w + x) * 4);
      px[at] = glyph ? 255 : 0x0B;
      px[at + 1] = glyph ? 255 : 0x1F;
      px[at + 2] = glyph ? 255 : 0x3A;
    }
  const LayoutScale scale = layoutScale;
  const LayoutOffset offset = layoutOffset;
  layoutScale = {1, 1};
  layoutOffset = {0, 0};
  const testkit::LabelReading dark = testkit::readLabel(px, w, h, {0, 0, 20, 10}, kWhite, 0);
  EXPECT_TRUE(dark.inked);
  EXPECT_NEAR(dark.ratio, testkit::contrastRatio(kWhite, kNavy), 0.01);
  EXPECT_NEAR(dark.box.x, 2, 0.01) << "narrowed to the glyphs' columns";
  const testkit::LabelReading pale = testkit::readLabel(px, w, h, {20, 0, 20, 10}, kWhite, 0);
  EXPECT_NEAR(pale.ratio, 1.0, 0.01);
  // Half the box behind the glyphs as pale as they are: unreadable there, and so it reads.
  const testkit::LabelReading mixed = testkit::readLabel(px, w, h, {10, 0, 30, 10}, kWhite, 0);
  EXPECT_LT(mixed.ratio, 1.5);
  const testkit::LabelReading none = testkit::readLabel(px, w, h, {0, 0, 20, 10}, {255, 0, 0}, 0);
  EXPECT_FALSE(none.inked) << "no pixel of the text's colour: covered or not drawn";
  layoutScale = scale;
  layoutOffset = offset;
}

TEST_P(Contrast, EveryTextStandsOutFromWhatLiesBehindIt) {
  const Screen& s = GetParam();
  const std::vector<Label> labels = open(s);
  ASSERT_FALSE(labels.empty()) << "no text found on the screen";
  const int w = static_cast<int>(std::lround(screenWidth / layoutScale.x));
  const int h = static_cast<int>(std::lround(screenHeight / layoutScale.y));
  const std::vector<uint8_t> px = surfacePixels();
  for (const Label& label : labels) {
    testkit::LabelReading r = testkit::readLabel(px, w, h, label.band, label.colour);
    Rgb colour = label.colour;
    for (const Rgb& c : kTextColours)
      if (!r.inked && label.block) {
        r = testkit::readLabel(px, w, h, label.band, c);
        colour = c;
      }
    const double needed = testkit::requiredContrast(label.sizeUnits);
    std::cout << "contrast " << s.name << " " << s.language << " " << label.name << ": "
              << (r.inked ? std::to_string(r.ratio).substr(0, 5) : std::string("not drawn")) << " (text "
              << testkit::hexOf(label.colour) << ", behind " << testkit::hexOf(r.behind) << ", needs " << needed
              << ")\n";
    EXPECT_TRUE(r.inked) << label.name << " is covered or not drawn";
    EXPECT_GE(r.ratio, needed) << label.name << " behind " << testkit::hexOf(r.behind);
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, Contrast,
                         ::testing::Values(Screen{"home", false, "ees"}, Screen{"home", false, "eng"},
                                           Screen{"home", true, "ees"}, Screen{"home", true, "eng"},
                                           Screen{"departures", false, "ees"}, Screen{"departures", false, "eng"},
                                           Screen{"arrivals", false, "ees"}, Screen{"arrivals", false, "eng"},
                                           Screen{"my flight", true, "ees"}, Screen{"my flight", true, "eng"},
                                           Screen{"settings", false, "ees"}, Screen{"settings", false, "eng"},
                                           Screen{"web", false, "ees"}, Screen{"web", false, "eng"}),
                         [](const ::testing::TestParamInfo<Screen>& shot) {
                           std::string name = std::string(shot.param.name) + (shot.param.tracked ? "_tracked_" : "_") +
                                              shot.param.language;
                           for (char& c : name)
                             if (c == ' ') c = '_';
                           return name;
                         });

}  // namespace
}  // namespace zt
