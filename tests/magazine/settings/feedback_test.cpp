// The feedback form against the development backend: the posted fields (trimmed, an empty
// e-mail, the device name), the answers that count as sent, failures that leave the form
// sendable, the send guards, editing (labels, focus, the keyboard and its allowance,
// enter, delete of whole letters), the growing content field, and a screenshot at
// 1080 x 1920 with the keyboard up.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <map>
#include <string>

#include "framework/core/globals.h"
#include "framework/core/main.h"
#include "framework/core/scene.h"
#include "framework/draw/text.h"
#include "framework/net/https_request.h"
#include "framework/widgets/carousel_vertical.h"
#include "framework/widgets/scrollable.h"
#include "magazine/components.h"
#include "magazine/settings/settingspage_feedback.h"
#include "tests/magazine/settings/settingspage_fixture.h"
#include "tests/magazine/shell/feeds_fixture.h"
#include "tests/testkit/screenshot.h"

namespace zt {
namespace {

using testkit::screenPoint;

// These are positions in form->fields, which every field helper below takes as its index.
constexpr size_t kName = 0, kEmail = 1, kContent = 2;

// The form body of a recorded request, decoded.
std::map<std::string, std::string> formFields(const std::string& body) {
  // A percent code gives one byte, so a UTF-8 letter is put together from several: "M%C3%A4e"
  // decodes to "Mäe". A percent sign without two characters after it is copied as it stands.
  const auto decode = [](const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
      if (s[i] == '+') {
        out += ' ';
      } else if (s[i] == '%' && i + 2 < s.size()) {
        out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
        // The loop's own ++i passes the percent sign; this passes its two digits.
        i += 2;
      } else {
        out += s[i];
      }
    }
    return out;
  };
  std::map<std::string, std::string> fields;
  size_t start = 0;
  // The last pair sets end to body.size(), so start becomes one more and the loop ends. An empty
  // body or a trailing '&' gives one empty pair, which has no '=' and is skipped.
  while (start <= body.size()) {
    size_t end = body.find('&', start);
    if (end == std::string::npos) end = body.size();
    const std::string pair = body.substr(start, end - start);
    const size_t eq = pair.find('=');
    // The pair is split before it is decoded, so an encoded '&' or '=' stays part of its value.
    // "email=" gives a key with an empty text, which differs from a missing key; of a repeated key
    // the last value stays.
    if (eq != std::string::npos) fields[decode(pair.substr(0, eq))] = decode(pair.substr(eq + 1));
    start = end + 1;
  }
  return fields;
}

// Drives the form as a user does, with presses and keys sent through the scene, and checks it from
// both ends: the state of the form's own nodes and the requests the backend wrote to its record
// file.
class Feedback : public testkit::FeedsTest {
 protected:
  void SetUp() override {
    FeedsTest::SetUp();
    registerMagazineComponents();
  }

  // The shell on the backend of `scenario` (none: a port that refuses), its settings
  // screen shown and the feedback form opened in its popup.
  void open(const char* scenario) {
    if (scenario) startBackend(scenario);
    build();
    // A refresh cycle failing meanwhile would cover the form with its offline popup.
    feed_store::for_tests::setErrorShown(*shell, true);
    // The stack asks its placeholder once on the way in, and a placeholder younger than
    // 600 ms refuses.
    stepFor(700);
    shell->settingsstack->moveto(0);
    stepFor(1500);
    settingspage* screen = testkit::settingsScreen(*shell);
    ASSERT_NE(screen, nullptr);
    screen->openpage("magazine/settingspage_feedback");
    stepFor(900);
    form = dynamic_cast<settingspage_feedback*>(screen->openedPage.get());
    ASSERT_NE(form, nullptr);
    host().keyboard().clear();
  }

  void tap(const object& node) {
    const auto [x, y] = screenPoint(node);
    press(x, y);
    step();
    release(x, y);
    step();
  }
  void tapField(size_t i) { tap(*form->fields[i]); }
  // Each UTF-8 letter of `letters` as one key, then a frame.
  void type(const std::string& letters) {
    for (size_t i = 0; i < letters.size();) {
      // Bytes of the form 10xxxxxx continue a letter, so "õ" goes out as one key of two bytes and
      // "€" as one of three.
      size_t n = 1;
      while (i + n < letters.size() && (static_cast<unsigned char>(letters[i + n]) & 0xC0) == 0x80) ++n;
      scene::instance().keydown(KeyEvent{0, letters.substr(i, n)});
      i += n;
    }
    step();
  }
  // A key without text. The cases send 66 for enter, which ends the editing, and 67 for delete.
  void key(int code) {
    scene::instance().keydown(KeyEvent{code, ""});
    step();
  }
  // Leaves the content field focused with the keyboard up and the e-mail untouched. Each filled
  // text starts with the blank its field's first tap puts there.
  void fill(const std::string& name, const std::string& content) {
    tapField(kName);
    type(name);
    tapField(kContent);
    type(content);
  }
  const std::string& string(size_t i) const { return form->fields[i]->string; }
  double contentHeight() const { return form->scroller->contentsize.height; }
  // The content height while the keyboard is down and no field has grown; the cases measure the
  // keyboard's allowance and the growth from it.
  double baseHeight() const { return screenHeight - 280; }
  bool keyboardShown() { return host().keyboard().shown(); }

  // The bodies the backend recorded for "postFeedback.php", in order.
  std::vector<std::map<std::string, std::string>> posts() const {
    std::vector<std::map<std::string, std::string>> out;
    // The file is read afresh at each call, one JSON object to a line. Parsing does not throw
    // here: a line that is not valid JSON gives a value that is no object and is passed over.
    std::ifstream in(recordFile);
    for (std::string line; std::getline(in, line);) {
      const nlohmann::json r = nlohmann::json::parse(line, nullptr, false);
      if (r.is_object() && r.value("path", "") == "/postFeedback.php") out.push_back(formFields(r.value("body", "")));
    }
    return out;
  }

  // Not owned: the settings screen's openedPage holds the form, so the pointer must not be used
  // once the popup has closed.
  settingspage_feedback* form = nullptr;
};

TEST_F(Feedback, PostsTheTrimmedFieldsAnEmptyEmailAndTheDeviceName) {
  open("up");
  fill("  Mäe Mari ", "Kohv on hea. ");
  EXPECT_EQ(string(kName), "   Mäe Mari ") << "typing follows the blank of the first tap";
  form->send();
  ASSERT_TRUE(stepUntil([&] { return form->thanked; }, 5000));
  const auto sent = posts();
  ASSERT_EQ(sent.size(), 1u);
  const std::map<std::string, std::string> want = {{"name", "Mäe Mari"},
                                                   {"email", ""},
                                                   {"text", "Kohv on hea."},
                                                   {"refer", "zantre_airport"},
                                                   {"osModel", "headless"}};
  // The whole map is compared, so an extra field fails the case as a missing one does.
  EXPECT_EQ(sent[0], want);

  EXPECT_EQ(form->focused, nullptr) << "editing ends with the success";
  EXPECT_FALSE(keyboardShown());
  stepFor(900);
  // The scroller decides what is visible; faded out, they take no taps either.
  for (const auto& f : form->fields) EXPECT_TRUE(f->alpha == 0 && !f->active);
  EXPECT_TRUE(form->sendButton->alpha == 0 && !form->sendButton->active);
  ASSERT_NE(form->thanks, nullptr);
  EXPECT_EQ(form->thanks->content, shell->translations->feedback.thanks);
  // The text and a margin of 40 together fill the screen's width: on a screen 480 wide, a text of
  // 440 would keep the scale 1.
  EXPECT_NEAR(form->thanks->scale.x, screenWidth / (form->thanks->size.width + 40), 1e-9);
  EXPECT_TRUE(form->intro->visible);

  form->send();
  // Gives a wrongly repeated post the time to reach the record file before the count.
  stepFor(500);
  EXPECT_EQ(posts().size(), 1u) << "sent once";
}

TEST_F(Feedback, OnlyATwoHundredAnswerThanksAndAFailureLetsTheUserSendAgain) {
  struct Case {
    const char* scenario;  // nullptr: the connection is refused
    bool thanks;
  };
  for (const Case c : {Case{"up", true}, Case{"html", true}, Case{"error500", false}, Case{nullptr, false}}) {
    SCOPED_TRACE(c.scenario ? c.scenario : "refused");
    open(c.scenario);
    fill("Mari", "Tere");
    form->send();
    // Either outcome ends the wait: the thanks, or the logged line of a failed post. The second
    // send below is recognised by that line's count reaching 2.
    ASSERT_TRUE(stepUntil([&] { return form->thanked || countLogged("KATKI") > 0; }, 8000));
    EXPECT_EQ(form->thanked, c.thanks);
    if (!c.thanks) {
      EXPECT_EQ(form->thanks, nullptr);
      EXPECT_FALSE(form->feedbackSent);
      stepFor(900);
      for (const auto& f : form->fields) EXPECT_TRUE(f->visible && f->alpha == 1);
      form->send();
      ASSERT_TRUE(stepUntil([&] { return countLogged("KATKI") == 2; }, 8000)) << "the second send is posted";
      // A refused connection reaches no backend, so there is no record to count.
      if (c.scenario) {
        EXPECT_EQ(posts().size(), 2u);
      }
    }
    // Each scenario needs a fixture of its own, because the counts of posts and logged failures
    // above start from zero. The last SetUp is matched by the TearDown the framework runs.
    TearDown();
    SetUp();
  }
}

TEST_F(Feedback, SendNeedsATypedNameAndContentEvenOneEqualToItsLabel) {
  open("up");
  const std::string nameLabel = form->fields[kName]->defaultTxt;
  form->send();
  tapField(kName);
  type("Mari");
  key(66);
  form->send();
  stepFor(300);
  EXPECT_EQ(form->post, nullptr) << "the content field shows its label";
  EXPECT_TRUE(posts().empty());

  // Emptied again, the name shows its label and blocks once more.
  tapField(kName);
  // The text is " Mari", five letters with the blank, so the sixth delete meets an empty text.
  for (int i = 0; i < 6; ++i) key(67);
  key(66);
  EXPECT_EQ(string(kName), nameLabel);
  tapField(kContent);
  type("Tere");
  form->send();
  EXPECT_EQ(form->post, nullptr);

  // A name typed as the label reads is the user's text.
  tapField(kName);
  // Takes the blank of the first tap, so that the text equals the label exactly. Whether the user
  // typed has to decide here, as comparing the text with the label would block the send.
  key(67);
  type(nameLabel);
  form->send();
  ASSERT_TRUE(stepUntil([&] { return form->thanked; }, 5000));
  ASSERT_EQ(posts().size(), 1u);
  EXPECT_EQ(posts()[0]["name"], nameLabel);
}

TEST_F(Feedback, FocusLabelsKeyboardAndAllowance) {
  open(nullptr);
  const std::string label = form->fields[kName]->defaultTxt;
  EXPECT_EQ(string(kName), label);
  EXPECT_DOUBLE_EQ(contentHeight(), baseHeight()) << "the form does not scroll at first";

  type("x");
  EXPECT_EQ(string(kName), label) << "keys without a focused field change nothing";

  tapField(kName);
  EXPECT_EQ(string(kName), " ") << "a blank instead of the label";
  EXPECT_TRUE(keyboardShown());
  EXPECT_DOUBLE_EQ(contentHeight(), baseHeight() + 300);

  // A second tap on the focused field ends its editing, and a lone blank counts as nothing typed.
  tapField(kName);
  EXPECT_EQ(string(kName), label) << "nothing typed: the label comes back";
  EXPECT_FALSE(keyboardShown());
  EXPECT_DOUBLE_EQ(contentHeight(), baseHeight());

  tapField(kName);
  // The name now contains its label without being equal to it, and must survive losing the focus
  // and getting it back without a second blank.
  type(label + "s");
  tapField(kEmail);
  EXPECT_TRUE(keyboardShown()) << "moving the focus keeps the keyboard";
  EXPECT_DOUBLE_EQ(contentHeight(), baseHeight() + 300) << "and adds no second allowance";
  tapField(kName);
  EXPECT_EQ(string(kName), " " + label + "s") << "a text that contains the label stays";
  EXPECT_EQ(string(kEmail), form->fields[kEmail]->defaultTxt);

  key(66);
  EXPECT_EQ(form->focused, nullptr);
  EXPECT_FALSE(keyboardShown());
  EXPECT_DOUBLE_EQ(contentHeight(), baseHeight());
}

TEST_F(Feedback, DeleteTakesAWholeLetterAndStopsAtAnEmptyText) {
  open(nullptr);
  tapField(kContent);
  // The letters take one, two, three and four bytes. Each round ends with two more deletes, which
  // bring the text back to the single blank for the next one.
  for (const char* letter : {"a", "õ", "€", "😀"}) {
    SCOPED_TRACE(letter);
    type(std::string("ab") + letter);
    key(67);
    EXPECT_EQ(string(kContent), " ab");
    key(67);
    key(67);
  }
  EXPECT_EQ(string(kContent), " ");
  key(67);
  key(67);
  EXPECT_EQ(string(kContent), "");
  stepFor(100);
  tapField(kContent);
  EXPECT_EQ(string(kContent), form->fields[kContent]->defaultTxt) << "left empty: the label again";
}

TEST_F(Feedback, ALongTextGrowsTheFieldAndMovesWhatFollows) {
  open(nullptr);
  feedback_field& content = *form->fields[kContent];
  const double top = content.top(), emailY = form->fields[kEmail]->y(), sendY = form->sendButton->y();
  tapField(kContent);
  const double allowed = contentHeight();
  // The limit of 30 rounds ends the loop if the field never grows; the assertion after it then
  // reports that.
  for (int i = 0; i < 30 && content.height() <= 230; ++i) {
    type("Lennujaam on suur ja kohv hea. ");
    stepFor(50);
  }
  ASSERT_GT(content.height(), 230) << "the text outgrew the field";
  // 230 is the height the field starts from. At a height of 260, d is 30: the button and its label
  // stand 30 lower and the content is 30 longer, on top of the keyboard's allowance already in
  // `allowed`.
  const double d = content.height() - 230;
  EXPECT_NEAR(content.top(), top, 1e-9) << "the field grows downward";
  EXPECT_DOUBLE_EQ(form->fields[kEmail]->y(), emailY) << "a field above stays";
  EXPECT_NEAR(form->sendButton->y(), sendY + d, 1e-9);
  EXPECT_NEAR(form->sendLabel->y(), form->sendButton->y(), 1e-9);
  EXPECT_NEAR(contentHeight(), allowed + d, 1e-9) << "the form scrolls by as much more";
  EXPECT_GT(content.text->height(), 230);

  const double grown = content.height();
  // The deletes arrive without a frame between them and take up to six whole sentences of 31
  // letters and part of a seventh.
  for (int i = 0; i < 200; ++i) scene::instance().keydown(KeyEvent{67, ""});
  stepFor(100);
  EXPECT_DOUBLE_EQ(content.height(), grown) << "fields never shrink";
}

TEST_F(Feedback, ClosingThePageDuringAPostDropsTheReplyAndTheKeyboard) {
  open("up");
  // From here on the backend holds every answer back.
  startBackend("hang");
  // The shell was built with the first backend's address, so the post goes to the new one only
  // after this.
  feed_store::for_tests::setBackend(*shell, backend->baseUrl());
  fill("Mari", "Tere");
  form->send();
  ASSERT_NE(form->post, nullptr);
  ASSERT_TRUE(keyboardShown()) << "a send keeps the editing";
  // Weak pointers let the case see both objects destroyed without keeping them alive itself.
  std::weak_ptr<object_base> page = form->shared_from_this();
  std::weak_ptr<object> request = form->post;
  // Fetched before the popup closes, since `form` cannot be used afterwards.
  settingspage* screen = testkit::settingsScreen(*shell);
  scene::instance().back();
  EXPECT_FALSE(keyboardShown());
  stepFor(900);
  EXPECT_TRUE(page.expired());
  EXPECT_TRUE(request.expired()) << "the post went with the page";
  EXPECT_FALSE(screen->popup->visible);
  stepFor(300);
  // A post dropped with its page must not be logged as a failed one.
  EXPECT_EQ(countLogged("KATKI"), 0u);
}

// ---- Screenshot -----------------------------------------------------------------------------

using FeedbackScreenshot = testkit::PhoneScreenshot<Feedback>;

TEST_F(FeedbackScreenshot, TheFormWithTheKeyboardUp) {
  open(nullptr);
  tapField(kName);
  type("Mari Mets");
  tapField(kContent);
  type("Wifi in the gate area is slow.");
  stepFor(600);
  ASSERT_TRUE(keyboardShown());
  const auto [bx, by] = screenPoint(*form->sendButton);
  const auto button = rgbAt(bx - 60, by);
  EXPECT_GT(button[0], 200) << "the send button's accent";
  EXPECT_LT(button[2], 100);
  const auto [fx, fy] = screenPoint(*form->fields[kName]);
  const auto field = rgbAt(fx + 150, fy);
  const auto page = rgbAt(fx + 215, fy);  // beside the field: the popup's navy
  // The two points are compared with each other because the colour of a translucent field depends
  // on the page beneath it.
  EXPECT_GT(field[0], page[0] + 20) << "the field's translucent middle is lighter than the page";
  // The colour checks above do not stop the test, so the picture is saved even when one of them
  // fails.
  saveScreenshot("feedback_keyboard_up.png");
}

}  // namespace
}  // namespace zt
