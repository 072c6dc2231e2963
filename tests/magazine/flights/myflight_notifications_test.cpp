// The my flight page's notifications toggle on a section page without a backend, each post
// answered by the test: the bell, `notif_status` in the copy, the shell and the stored file
// change only with an accepted answer; a refused or failed post keeps them and says nothing
// is enabled; hint boxes come, go and survive a rebuild that leaves what they tell alone;
// the hint's faces and sizes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/core/strings.h"
#include "framework/draw/html_text.h"
#include "framework/widgets/scrollable.h"
#include "magazine/flights/myflight.h"
#include "tests/magazine/flights/myflight_page_fixture.h"

namespace zt {
namespace {

using nlohmann::json;
using MyFlightPage = testkit::MyFlightPageTest;

TEST_F(MyFlightPage, TheToggleSubscribesUnsubscribesAndShowsItsHints) {
  makePage(departure(), true);
  enter();
  host().vibration().clear();
  const double height = p->scroller->contentsize.height;
  page->toggleNotifications();
  ASSERT_EQ(posts().size(), 1u);
  const std::string on = posts()[0];
  for (const char* field :
       {"refer=zantre_airport", "lang=eng", "flightID=4812301", "direction=D", "deviceType=android", "hash=add"})
    EXPECT_NE(on.find(field), std::string::npos) << field << " in " << on;
  EXPECT_EQ(vibrations(), 1u);
  // Nothing changes before the backend answers, and taps meanwhile are ignored.
  EXPECT_EQ(shell->flight["notif_status"], 0);
  EXPECT_EQ(page->copy()["notif_status"], 0);
  EXPECT_FALSE(bellOn());
  EXPECT_EQ(page->hintBox, nullptr);
  page->toggleNotifications();
  EXPECT_EQ(posts().size(), 1u);
  EXPECT_EQ(vibrations(), 1u);

  accept();
  EXPECT_EQ(shell->flight["notif_status"], 1);
  EXPECT_EQ(page->copy()["notif_status"], 1);
  EXPECT_EQ(storedStatus(), 1) << "stored where the shell rereads its tracked record";
  EXPECT_TRUE(bellOn());
  EXPECT_EQ(hintHeader(), hintText(1));
  EXPECT_DOUBLE_EQ(p->scroller->contentsize.height, height + myflight::kHintGrowth);

  page->toggleNotifications();  // the icon is still fading in
  EXPECT_EQ(posts().size(), 1u);
  runMs(400);
  page->toggleNotifications();
  ASSERT_EQ(posts().size(), 2u);
  EXPECT_NE(posts()[1].find("hash=remove"), std::string::npos);
  EXPECT_EQ(posts()[1].find("flightID"), std::string::npos);
  accept();  // replaces the hint without growing again
  EXPECT_FALSE(bellOn());
  EXPECT_EQ(hintHeader(), hintText(2));
  EXPECT_EQ(storedStatus(), 0);
  EXPECT_DOUBLE_EQ(p->scroller->contentsize.height, height + myflight::kHintGrowth);
  runMs(6000);
  EXPECT_EQ(page->hintBox, nullptr);
  EXPECT_DOUBLE_EQ(p->scroller->contentsize.height, height);

  // A hint shown when the page is left gives its growth back.
  page->toggleNotifications();
  accept();
  page->bypassEnded();
  EXPECT_DOUBLE_EQ(p->scroller->contentsize.height, height);
  EXPECT_EQ(storedStatus(), 1);
  const int builds = page->builds;
  enter();
  EXPECT_EQ(page->builds, builds + 1);
  EXPECT_TRUE(bellOn()) << "entry shows the answered state";
  flight_tracking::for_tests::track(*shell, json::parse(*host::platform().files->readDocument("myflight.json")));
  runMs(myflight::kPollMs + 200);
  EXPECT_EQ(page->builds, builds + 1) << "the reread record is the one shown";
  page->bypassEnded();

  // After the flight went nothing is posted.
  enter();
  runMs(400);
  flight_tracking::for_tests::track(*shell, nullptr);
  const size_t before = posts().size();
  page->toggleNotifications();
  EXPECT_EQ(posts().size(), before);
}

TEST_F(MyFlightPage, ARefusedOrFailedPostKeepsTheBellAndSaysNothingIsEnabled) {
  struct Case {
    const char* what;
    long status;
    json answer;
    bool fails;  // no answer at all
  };
  const Case cases[] = {
      {"an error in a 200 answer", 200, {{"status", "error"}, {"error", "no deviceID"}}, false},
      {"a 500", 500, {{"error", "internal server error"}}, false},
      {"an answer that does not decode", 200, nullptr, false},
      {"no answer", 0, nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host::platform().files->removeDocument("myflight.json");
    makePage(departure(), true);
    enter();
    host().vibration().clear();
    const double height = p->scroller->contentsize.height;
    page->toggleNotifications();
    if (c.fails)
      lastPost()->errorFunc();
    else
      answer(c.status, c.answer);
    EXPECT_EQ(shell->flight["notif_status"], 0);
    EXPECT_EQ(page->copy()["notif_status"], 0);
    EXPECT_EQ(storedStatus(), -1) << "nothing stored";
    EXPECT_FALSE(bellOn());
    EXPECT_EQ(hintHeader(), hintText(2));
    EXPECT_DOUBLE_EQ(p->scroller->contentsize.height, height + myflight::kHintGrowth);
    EXPECT_EQ(vibrations(), 1u) << "the tap's";
    // The next tap tries again.
    runMs(400);
    page->toggleNotifications();
    EXPECT_EQ(posts().size(), 2u);
    EXPECT_NE(posts()[1].find("hash=add"), std::string::npos);
  }
}

TEST_F(MyFlightPage, NoHintWithoutAStoredStatus) {
  json f = departure();
  f.erase("notif_status");
  makePage(f, true);
  enter();
  page->toggleNotifications();
  accept();
  EXPECT_EQ(page->hintBox, nullptr);
  EXPECT_TRUE(bellOn());
  runMs(400);
  page->toggleNotifications();
  accept();
  EXPECT_EQ(hintHeader(), hintText(2));
}

// A rebuild puts the new blocks in the old ones' place in one step: no frame without them,
// nothing fading in over them, and a hint box that still tells the state shown stays.
TEST_F(MyFlightPage, ARebuildSwapsTheBlocksInOneStepAndKeepsAnUnchangedHint) {
  makePage(departure(), true);
  enter();
  runMs(1500);  // the entry's fade-in is over
  const double height = p->scroller->contentsize.height;
  page->toggleNotifications();
  accept();
  runMs(600);  // the box has faded in
  object* box = page->hintBox.get();
  ASSERT_NE(box, nullptr);
  const double boxY = box->position.value().y;
  const double iconsY = page->iconsBlock->position.value().y;

  // The shell's reload with nothing new builds nothing.
  const int builds = page->builds;
  p->loadcontent();
  EXPECT_EQ(page->builds, builds);

  // A changed gate: one build, and in the same call the new body stands with every block
  // at full alpha while the old one is hidden.
  const std::shared_ptr<object> oldBody = page->body;
  shell->flight["gates"] = "G7";
  EXPECT_TRUE(page->checkforupdates());
  EXPECT_EQ(page->builds, builds + 1);
  ASSERT_NE(page->body, oldBody);
  EXPECT_FALSE(oldBody->visible);
  EXPECT_TRUE(page->body->visible);
  for (const object* block : {page->mainBlock.get(), page->secondaryBlock.get(), page->weatherBlock.get(),
                              page->iconsBlock.get(), static_cast<object*>(page->numbers.front().get())}) {
    ASSERT_NE(block, nullptr);
    EXPECT_DOUBLE_EQ(block->alpha, 1) << block->identifier;
    EXPECT_EQ(block->anim.animations(), 0u) << block->identifier;
  }
  EXPECT_TRUE(shows("GATE 7"));
  EXPECT_EQ(page->hintBox.get(), box) << "the hint box stays";
  EXPECT_EQ(box->owner(), page->body.get());
  EXPECT_DOUBLE_EQ(box->alpha, 1);
  EXPECT_DOUBLE_EQ(box->position.value().y, boxY);
  EXPECT_DOUBLE_EQ(page->iconsBlock->position.value().y, iconsY);
  EXPECT_DOUBLE_EQ(p->scroller->contentsize.height, height + myflight::kHintGrowth);
  runMs(20);
  EXPECT_EQ(oldBody->owner(), nullptr) << "the old body left the tree";
  // Its own timer still closes it.
  runMs(myflight::kHintMs);
  EXPECT_EQ(page->hintBox, nullptr);
  EXPECT_DOUBLE_EQ(p->scroller->contentsize.height, height);

  // A hint that no longer tells the state shown goes with the old body.
  runMs(400);
  page->toggleNotifications();
  accept();  // off: "disabled"
  ASSERT_NE(page->hintBox, nullptr);
  shell->flight["notif_status"] = 1;  // the backend says on
  EXPECT_TRUE(page->checkforupdates());
  EXPECT_EQ(page->hintBox, nullptr);
  EXPECT_DOUBLE_EQ(p->scroller->contentsize.height, height);
  EXPECT_TRUE(bellOn());
}

TEST_F(MyFlightPage, TheHintHeaderIsSize33RegularOverItsRowsAt24Light) {
  makePage(departure(), true);
  enter();
  page->toggleNotifications();
  accept();
  ASSERT_NE(page->hintBox, nullptr);
  std::vector<std::shared_ptr<text_block>> texts;
  for (const auto& c : page->hintBox->children)
    if (auto t = std::dynamic_pointer_cast<text_block>(c)) texts.push_back(t);
  ASSERT_EQ(texts.size(), 2u);
  const TextTable::HintBox& h = shell->translations->hintBox[1];
  const double w = screenWidth - 80;
  const std::string header = string::markupEscaped(h.header);
  const auto rows = shell->createText(string::markupEscaped(h.firstRow) + "<br>" + string::markupEscaped(h.secondRow),
                                      w, -1.0, 24, shell->roboto_light);
  const auto regular = shell->createText(header, w, -1.0, 33, shell->roboto_regular);
  const auto light = shell->createText(header, w, -1.0, 33, shell->roboto_light);
  EXPECT_EQ(texts[0]->string, header);
  EXPECT_DOUBLE_EQ(texts[0]->textScale, 1) << "33 is drawn at its own size";
  EXPECT_DOUBLE_EQ(texts[0]->height(), regular->height());
  EXPECT_EQ(texts[1]->string, rows->string);
  EXPECT_DOUBLE_EQ(texts[1]->textScale, 0.5) << "24 is drawn doubled";
  EXPECT_DOUBLE_EQ(texts[1]->height(), rows->height());
  // Stacked in that order inside the 150 px box.
  const auto top = [](const object& o) { return o.position.value().y - o.height() / 2; };
  const auto bottom = [](const object& o) { return o.position.value().y + o.height() / 2; };
  EXPECT_LE(bottom(*texts[0]), top(*texts[1]) + 0.5);
  EXPECT_GE(top(*texts[0]), -75);
  EXPECT_LE(bottom(*texts[1]), 75);

  // The face, from the pixels: the header drawn over an empty scene above the same text in
  // the regular and in the light face.
  pageNode->visible = false;
  const std::shared_ptr<object> shown[] = {texts[0], regular, light};
  const double ys[] = {-200, 0, 200};
  for (size_t i = 0; i < 3; ++i) {
    shown[i]->position = vec3{0, ys[i], 0};
    root->add(shown[i]);
  }
  frame();
  const std::vector<uint8_t> px = surfacePixels();
  const auto lit = [&](const object& text) {
    const auto width = static_cast<size_t>(screenWidth);
    const auto from = static_cast<size_t>(screenHeight / 2 + top(text));
    const auto to = static_cast<size_t>(screenHeight / 2 + bottom(text));
    size_t n = 0;
    for (size_t y = from; y < to; ++y)
      for (size_t x = 0; x < width; ++x) n += px[(y * width + x) * 4] > 128 ? 1 : 0;
    return n;
  };
  EXPECT_GT(lit(*regular), lit(*light)) << "the regular face draws heavier";
  EXPECT_EQ(lit(*texts[0]), lit(*regular));
}

}  // namespace
}  // namespace zt
