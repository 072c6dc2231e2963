// The six card stack templates (ads/card_stack.h): each member's parameters and pictures as a
// deck layout, built while its package is open. Application thread only.
#include "ads/card_stack.h"

#include <cstdio>
#include <string>

#include "ads/card_stack_deck.h"
#include "framework/adkit/ad_params.h"
#include "framework/adkit/ad_templates.h"
#include "platform/platform.h"
#include "platform/settings.h"

namespace zt::cards {
namespace {

constexpr int kFewestCards = 3;  // fewer would leave no hidden card to recycle into
constexpr double kMostOffset = 2000;

// "card_01" + extension for card 1.
std::string cardName(int k, const char* extension) {
  char text[32];
  std::snprintf(text, sizeof text, "card_%02d%s", k, extension);
  return text;
}

std::string templateName(const char* md5) { return std::string("ads/") + md5; }

// The deck of `cards` cards whose pictures are the keys card1, card2, ... (defaults named by
// `extension`), each on the back `back` (-1: none).
void readCards(deck_layout& layout, const adkit::ad_params& p, int cards, const char* extension, int back) {
  for (int k = 1; k <= cards; ++k)
    layout.cards.push_back({p.picture("card" + std::to_string(k), cardName(k, extension)), back});
}

// The reference member: `cards` (3..15, and no more than the card keys), `bg`, `cardblank`,
// `card1`..`card15`.
std::shared_ptr<object> buildReference() {
  const adkit::ad_params p = adkit::ad_params::read(templateName(kReferenceMd5), adkit::param_file::settingsValues);
  deck_layout layout;
  const int cards = p.count("cards", 5, {kFewestCards, 15}, "card");
  layout.backdrops = {p.picture("bg", "bg_1.jpg")};
  layout.backs = {p.picture("cardblank", "card_blank.png")};
  readCards(layout, p, cards, ".jpg", 0);
  layout.shown = shownCards(cards);
  return buildDeck(layout);
}

// Ten cards at most, the back always "card_blank.png", four shown at most.
std::shared_ptr<object> buildTenCards() {
  const adkit::ad_params p = adkit::ad_params::read(templateName(kTenCardsMd5), adkit::param_file::settingsValues);
  deck_layout layout;
  const int cards = p.count("cards", 5, {kFewestCards, 10}, "card");
  layout.backdrops = {p.picture("bg", "bg_1.jpg")};
  layout.backs = {std::string("card_blank.png")};
  readCards(layout, p, cards, ".png", 0);
  layout.shown = shownCards(cards, 4);
  return buildDeck(layout);
}

// Cards without backs, a logo in the card side; `cardy` moves the stack where the member has it.
std::shared_ptr<object> buildLogoDeck(const char* md5, int mostCards, bool hasCardY) {
  const adkit::ad_params p = adkit::ad_params::read(templateName(md5), adkit::param_file::settingsValues);
  deck_layout layout;
  const int cards = p.count("cards", 5, {kFewestCards, mostCards}, "card");
  layout.backdrops = {p.picture("bg", "bg_1.jpg")};
  layout.sideLogo = p.picture("logo", "logo.png");
  layout.sideLogoY = p.number("logoy", -360, -kMostOffset, kMostOffset);
  layout.stackY = hasCardY ? p.number("cardy", 25, -kMostOffset, kMostOffset) : 25;
  layout.pictureY = 0;
  readCards(layout, p, cards, ".png", -1);
  layout.shown = shownCards(cards);
  return buildDeck(layout);
}

// A fixed deck of 8 with three backdrops that follow the cards, two backs, a corner logo and a
// web button on every card opening the advertiser's page; no parameter file.
std::shared_ptr<object> buildWebDeck() {
  deck_layout layout;
  layout.backdrops = {std::string("bg_1.jpg"), std::string("bg_2.jpg"), std::string("bg_3.jpg")};
  layout.backs = {std::string("kaart_1.png"), std::string("kaart_2.png")};
  for (int k = 1; k <= 8; ++k) layout.cards.push_back({cardName(k, ".png"), k <= 4 ? 0 : 1});
  layout.pictureY = 0;
  layout.shown = 4;
  layout.button = card_button::web;
  layout.buttonPicture = "www.png";
  layout.cornerLogo = true;
  layout.webAddress = host::platform().settings->cardStackWebUrl;
  return buildDeck(layout);
}

// A fixed deck of 11 with a mask logo over it and a call button on every card; a parameter
// file in its package is not read.
std::shared_ptr<object> buildCallDeck() {
  deck_layout layout;
  layout.backdrops = {std::string("bg.jpg")};
  layout.backs = {std::string("card_blank.png")};
  for (int k = 1; k <= 11; ++k) layout.cards.push_back({cardName(k, ".jpg"), 0});
  layout.stackY = 40;
  layout.pictureY = -10;
  layout.shown = 4;
  layout.overlay = std::string("mask_logo.png");
  layout.button = card_button::call;
  layout.buttonPicture = "callto.png";
  return buildDeck(layout);
}

}  // namespace

void registerCardStackAds() {
  adkit::registerAdTemplate(kReferenceMd5, buildReference);
  adkit::registerAdTemplate(kTenCardsMd5, buildTenCards);
  adkit::registerAdTemplate(kLogoDeckMd5, [] { return buildLogoDeck(kLogoDeckMd5, 15, true); });
  adkit::registerAdTemplate(kLogoTenCardsMd5, [] { return buildLogoDeck(kLogoTenCardsMd5, 10, false); });
  adkit::registerAdTemplate(kWebDeckMd5, buildWebDeck);
  adkit::registerAdTemplate(kCallDeckMd5, buildCallDeck);
}

}  // namespace zt::cards
