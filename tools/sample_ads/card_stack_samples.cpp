// The card stack ads' sample packages: each member's standard deck (backdrops 480 x 854, backs
// 420 x 560, cards 400 x 520 each its own colour and number, a 200 x 200 gesture hint with
// alpha) and the variants that test its parameters: deck sizes, missing, broken, partial and
// decoy parameter files, a missing back and an oversized backdrop. Offered on food, shop and
// airline entries that exist in both languages' directories. Single-threaded build tool.
#include <stb/stb_image_write.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tools/sample_ads/families.h"

namespace zt::samples {
namespace {

constexpr const char* kReference = "868201c7ed488447f7a41c5ae3c3c848";
constexpr const char* kTenCards = "293b11fc08971df980994e2f579aef50";
constexpr const char* kLogoDeck = "60b43e69383cf34b9f4bb1a550a7eee7";
constexpr const char* kLogoTenCards = "9c8aeaa55d6fd9c78310970929f016e8";
constexpr const char* kWebDeck = "b9b38f9dd4ae76571e34a88bde12dd5c";
constexpr const char* kCallDeck = "fbaaddb93a5cb277556f96fb331ba427";

// Fifteen card colours, far apart, so a screenshot tells the cards apart.
constexpr Rgb kCardColours[15] = {{0xE6, 0x39, 0x46}, {0x2A, 0x9D, 0x8F}, {0xF4, 0xA2, 0x61}, {0x45, 0x7B, 0x9D},
                                  {0x8E, 0x44, 0xAD}, {0x27, 0xAE, 0x60}, {0xF1, 0xC4, 0x0F}, {0x34, 0x49, 0x5E},
                                  {0xD3, 0x54, 0x00}, {0x16, 0xA0, 0x85}, {0xC0, 0x39, 0x2B}, {0x7F, 0x8C, 0x8D},
                                  {0x2C, 0x3E, 0x50}, {0xE8, 0x43, 0x93}, {0x00, 0xB8, 0x94}};
constexpr Rgb kBackdrop{0x1D, 0x35, 0x57};
constexpr Rgb kBack{0xF1, 0xFA, 0xEE};

std::string cardName(int k, const char* extension) {
  char text[32];
  std::snprintf(text, sizeof text, "card_%02d%s", k, extension);
  return text;
}

void append(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

// The hint: a white disc with a dark rim on a transparent square, 200 x 200.
SampleEntry gestureEntry() {
  constexpr int kSide = 200;
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kSide) * kSide * 4, 0);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const double dx = x - kSide / 2 + 0.5, dy = y - kSide / 2 + 0.5;
      const double r2 = dx * dx + dy * dy;
      if (r2 > 90.0 * 90.0) continue;
      std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * kSide + static_cast<std::size_t>(x)) * 4];
      const std::uint8_t v = r2 > 80.0 * 80.0 ? 40 : 250;
      p[0] = p[1] = p[2] = v;
      p[3] = 255;
    }
  std::string out;
  stbi_write_png_to_func(append, &out, kSide, kSide, 4, rgba.data(), kSide * 4);
  return {"gesture.png", out};
}

SampleEntry cardEntry(int k, const char* extension) {
  const PictureDesign design{
      .width = 400, .height = 520, .colour = kCardColours[(k - 1) % 15], .label = std::to_string(k)};
  const std::string name = cardName(k, extension);
  return std::string(extension) == ".png" ? pngEntry(name, design) : jpgEntry(name, design);
}

SampleEntry backdropEntry(const std::string& name, Rgb colour = kBackdrop) {
  return jpgEntry(name, {.width = 480, .height = 854, .colour = colour});
}

SampleEntry backEntry(const std::string& name) {
  return pngEntry(name, {.width = 420, .height = 560, .colour = kBack});
}

// settings.json of the reference member with every key: `cards` and the 15 card keys.
nlohmann::json referenceValues(int cards) {
  nlohmann::json v = {{"cards", cards}, {"bg", "bg_1.jpg"}, {"cardblank", "card_blank.png"}};
  for (int k = 1; k <= 15; ++k) v["card" + std::to_string(k)] = cardName(k, ".jpg");
  return v;
}

// The reference member's pictures for a deck of `cards`.
std::vector<SampleEntry> referencePictures(int cards, bool withBack = true) {
  std::vector<SampleEntry> entries{backdropEntry("bg_1.jpg")};
  if (withBack) entries.push_back(backEntry("card_blank.png"));
  for (int k = 1; k <= cards; ++k) entries.push_back(cardEntry(k, ".jpg"));
  entries.push_back(gestureEntry());
  return entries;
}

SamplePackage package(const char* md5, std::string variant, const char* url, Rgb splash) {
  SamplePackage p;
  p.templateMd5 = md5;
  p.variant = std::move(variant);
  p.name = std::string("Card stack ") + std::string(md5).substr(0, 8) + " " + p.variant;
  p.url = url;
  p.splashColour = splash;
  return p;
}

void addReference(SampleSet& set) {
  struct Deck {
    int cards;
    const char* url;
  };
  for (const Deck& d : {Deck{5, "food/302"}, Deck{3, "food/302"}, Deck{10, "food/304"}, Deck{15, "food/304"}}) {
    SamplePackage p = package(kReference, "cards-" + std::to_string(d.cards), d.url, kCardColours[d.cards - 1]);
    const nlohmann::json values = referenceValues(d.cards);
    p.entries = {jsonEntry("settings.json", {{"values", values}})};
    for (SampleEntry& e : referencePictures(d.cards)) p.entries.push_back(std::move(e));
    p.params = values;
    set.add(std::move(p));
  }
  // Parameter files the template cannot use: its built-in deck of 5.
  SamplePackage none = package(kReference, "no-settings", "shops/402", {0x90, 0xBE, 0x6D});
  none.entries = referencePictures(5);
  set.add(std::move(none));
  SamplePackage noValues = package(kReference, "no-values", "shops/402", {0x57, 0x75, 0x90});
  noValues.entries = {jsonEntry("settings.json", {{"cards", 10}, {"bg", "card_01.jpg"}})};
  for (SampleEntry& e : referencePictures(5)) noValues.entries.push_back(std::move(e));
  set.add(std::move(noValues));
  SamplePackage invalid = package(kReference, "invalid-json", "shops/403", {0xE9, 0xC4, 0x6A});
  invalid.entries = {{"settings.json", "{\"values\": {\"cards\": 10,\n"}};
  for (SampleEntry& e : referencePictures(5)) invalid.entries.push_back(std::move(e));
  set.add(std::move(invalid));
  // Only `cards`: no defaults are merged in, so every picture is the grey placeholder and the
  // deck is the smallest that still turns.
  SamplePackage partial = package(kReference, "partial", "shops/403", {0xF4, 0xA2, 0x61});
  partial.entries = {jsonEntry("settings.json", {{"values", {{"cards", 8}}}})};
  for (SampleEntry& e : referencePictures(5)) partial.entries.push_back(std::move(e));
  partial.params = {{"cards", 8}};
  partial.expect = kExpectGreyPicture;
  partial.expectLog = "WARNING: ad parameter ads/868201c7ed488447f7a41c5ae3c3c848 \"bg\" unset";
  set.add(std::move(partial));
  // A broken picture each: the deck still works.
  SamplePackage noBack = package(kReference, "no-back", "airlines/604", {0x2A, 0x9D, 0x8F});
  noBack.entries = {jsonEntry("settings.json", {{"values", referenceValues(5)}})};
  for (SampleEntry& e : referencePictures(5, false)) noBack.entries.push_back(std::move(e));
  noBack.params = referenceValues(5);
  noBack.expect = kExpectGreyPicture;
  noBack.expectLog = "ERROR: image could not be loaded: card_blank.png";
  set.add(std::move(noBack));
  SamplePackage wide = package(kReference, "wide-bg", "airlines/604", {0xE7, 0x6F, 0x51});
  wide.entries = {jsonEntry("settings.json", {{"values", referenceValues(5)}})};
  for (SampleEntry& e : referencePictures(5))
    wide.entries.push_back(e.name == "bg_1.jpg"
                               ? jpgEntry("bg_1.jpg", {.width = 2001, .height = 100, .colour = kBackdrop})
                               : std::move(e));
  wide.params = referenceValues(5);
  wide.expect = kExpectGreyPicture;
  wide.expectLog = "ERROR: image bitmap larger than allowed: 2001x100";
  set.add(std::move(wide));
}

// 293b11fc: `cards`, `bg`, `card1`..`card10` (".png"); the back is always "card_blank.png".
void addTenCards(SampleSet& set) {
  for (int cards : {5, 10}) {
    SamplePackage p = package(kTenCards, "cards-" + std::to_string(cards), "airlines/605", kCardColours[cards]);
    nlohmann::json values = {{"cards", cards}, {"bg", "bg_1.jpg"}};
    for (int k = 1; k <= 10; ++k) values["card" + std::to_string(k)] = cardName(k, ".png");
    p.entries = {jsonEntry("settings.json", {{"values", values}}), backdropEntry("bg_1.jpg"),
                 backEntry("card_blank.png")};
    for (int k = 1; k <= cards; ++k) p.entries.push_back(cardEntry(k, ".png"));
    p.entries.push_back(gestureEntry());
    p.params = values;
    set.add(std::move(p));
  }
}

// 60b43e69 (`cardy` 25 and 100) and 9c8aeaa5 (no `cardy`, 10 cards at most): no backs, a logo.
void addLogoDecks(SampleSet& set) {
  struct Deck {
    const char* md5;
    const char* variant;
    int cardy;  // -1: the member has no `cardy`
    int keys;
  };
  for (const Deck& d :
       {Deck{kLogoDeck, "cardy-25", 25, 15}, Deck{kLogoDeck, "cardy-100", 100, 15}, Deck{kLogoTenCards, "a", -1, 10}}) {
    SamplePackage p = package(d.md5, d.variant, "airlines/606", kCardColours[d.keys == 10 ? 7 : d.cardy / 25]);
    nlohmann::json values = {{"cards", 5}, {"bg", "bg_1.jpg"}, {"logo", "logo.png"}, {"logoy", -360}};
    if (d.cardy >= 0) values["cardy"] = d.cardy;
    for (int k = 1; k <= d.keys; ++k) values["card" + std::to_string(k)] = cardName(k, ".png");
    p.entries = {jsonEntry("settings.json", {{"values", values}}), backdropEntry("bg_1.jpg"),
                 pngEntry("logo.png", {.width = 200, .height = 80, .colour = {0xFF, 0xD1, 0x66}})};
    for (int k = 1; k <= 5; ++k) p.entries.push_back(cardEntry(k, ".png"));
    p.entries.push_back(gestureEntry());
    p.params = values;
    set.add(std::move(p));
  }
}

// b9b38f9d: no parameter file; three backdrops that change with cards 4 to 8, two backs, the
// corner logo, a web button on every card and the web page's close button.
void addWebDeck(SampleSet& set) {
  SamplePackage p = package(kWebDeck, "a", "airlines/607", {0x8E, 0x7D, 0xBE});
  p.entries = {backdropEntry("bg_1.jpg", {0x1D, 0x35, 0x57}), backdropEntry("bg_2.jpg", {0x6A, 0x04, 0x0F}),
               backdropEntry("bg_3.jpg", {0x0B, 0x52, 0x2E}), backEntry("kaart_1.png"),
               pngEntry("kaart_2.png", {.width = 420, .height = 560, .colour = {0xFF, 0xE0, 0xB5}})};
  for (int k = 1; k <= 8; ++k) p.entries.push_back(cardEntry(k, ".png"));
  p.entries.push_back(pngEntry("logo.png", {.width = 200, .height = 80, .colour = {0xFF, 0xD1, 0x66}}));
  p.entries.push_back(pngEntry("www.png", {.width = 120, .height = 60, .colour = {0x00, 0x77, 0xB6}}));
  p.entries.push_back(pngEntry("close.png", {.width = 60, .height = 60, .colour = {0x33, 0x33, 0x33}}));
  p.entries.push_back(gestureEntry());
  set.add(std::move(p));
}

// fbaaddb9: its parameter file is not read, so the decoy's 3 cards and other backdrop change
// nothing.
void addCallDeck(SampleSet& set) {
  SamplePackage p = package(kCallDeck, "decoy-settings", "airlines/607", {0xB5, 0x83, 0x8D});
  p.entries = {jsonEntry("settings.json", {{"values", {{"cards", 3}, {"bg", "card_01.jpg"}}}}), backdropEntry("bg.jpg"),
               backEntry("card_blank.png")};
  for (int k = 1; k <= 11; ++k) p.entries.push_back(cardEntry(k, ".jpg"));
  p.entries.push_back(pngEntry("mask_logo.png", {.width = 240, .height = 60, .colour = {0xFF, 0xD1, 0x66}}));
  p.entries.push_back(pngEntry("callto.png", {.width = 120, .height = 60, .colour = {0x2E, 0xC4, 0xB6}}));
  p.entries.push_back(gestureEntry());
  set.add(std::move(p));
}

}  // namespace

void addCardStackSamples(SampleSet& set) {
  addReference(set);
  addTenCards(set);
  addLogoDecks(set);
  addWebDeck(set);
  addCallDeck(set);
}

}  // namespace zt::samples
