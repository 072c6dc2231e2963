/*
 * Lays out a three-field form, edits it key by key and posts it. A tap picks the focused field,
 * keys change that field's `string`, and the frame step notices the difference from `prevText`,
 * draws the text again and lets the field grow, pushing down what lies below. `send` collects the
 * fields into one request, whose outcome goes to `answered` or `failed`. `focused` ties the
 * editing methods together, while `feedbackSent` keeps a second post from starting.
 */
#include "magazine/settings/settingspage_feedback.h"

#include <string_view>

#include "framework/core/globals.h"
#include "framework/core/log.h"
#include "framework/core/scene.h"
#include "framework/core/strings.h"
#include "framework/device/keyboard.h"
#include "framework/draw/image.h"
#include "framework/draw/rectangle.h"
#include "framework/draw/text.h"
#include "framework/net/https_request.h"
#include "framework/net/loader_support.h"
#include "framework/net/url_encode.h"
#include "framework/widgets/button.h"
#include "framework/widgets/scrollable.h"
#include "magazine/settings/settingspage_parts.h"
#include "magazine/shell/feed_store.h"
#include "magazine/shell/page_kit.h"
#include "magazine/shell/shell_parts.h"
#include "magazine/shell/ui_texts.h"
#include "platform/platform.h"
#include "platform/utf8.h"

namespace zt {
namespace {

constexpr double kTitlePx = 48;
constexpr double kTextPx = 24;
constexpr double kIntroWidthPx = 400;
constexpr double kFieldWidthPx = 395;
constexpr double kFieldTextWidthPx = 355;
// The two caps take 38 together, 19 each, so the centre of a cap lies 9.5 inside the field's edge.
constexpr double kCapOffsetPx = 9.5;
constexpr double kCapsPx = 38;
constexpr double kTextInsetPx = 10;
constexpr double kFieldGapPx = 10;
constexpr double kSendLeftPx = 40;
constexpr double kThanksPx = 60;
constexpr double kCursorMs = 500;
constexpr int kKeyEnter = 66;
constexpr int kKeyDelete = 67;
// Starting heights, in the order of `fields`; `grow` raises a field's height from here.
constexpr double kFieldHeights[3] = {60, 60, 230};

const char* const kIntroLocal = "Probleemide ja tähelepanekute osas kirjutage meile tagasiside.";
const char* const kIntroEnglish = "If you encouter any problems or have suggestions then please leave feedback.";

// A text that ends editing as empty: nothing, one blank or a lone cursor.
bool blank(const std::string& s) { return s.empty() || s == " " || s == "|"; }

// The result is a view into the argument, so the text behind it must outlive it; `posted` copies
// it at once.
std::string_view trimmed(std::string_view s) {
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

// ---- Field ------------------------------------------------------------------------------

feedback_field::feedback_field(double height, std::string label) : focusable("Field"), defaultTxt(std::move(label)) {
  string = defaultTxt;
  up = add(image::create("content/settings_field_up.png"));
  auto rect = rectangle::create(kFieldWidthPx, height - kCapsPx, Colour{1, 1, 1});
  rect->blend = true;
  rect->alpha = 0.25;
  middle = add(rect);
  down = add(image::create("content/settings_field_down.png"));
  reSize(height);
}

void feedback_field::reSize(double height) {
  size = size2{kFieldWidthPx, height};
  up->position = vec3{0, -height / 2 + kCapOffsetPx, 0};
  down->position = vec3{0, height / 2 - kCapOffsetPx, 0};
  middle->size = size2{kFieldWidthPx, height - kCapsPx};
}

// ---- Page -------------------------------------------------------------------------------

settingspage_feedback::settingspage_feedback(const shell_parts& shell) : object("settingspage"), shell_(shell) {
  const TextTable& t = *shell.kit.translations;
  const double height = screenHeight - 280;
  scroller = add(scrollable::create("settings scroller", screenWidth, height));
  scroller->position = vec3{0, 30, 0};
  scroller->movethreshold = 10;
  scroller->contentsize.height = height;
  scroller->visibledistance = height;

  header = add(image::create("content/settings_header.jpg"));
  header->position = vec3{0, -screenHeight / 2 + header->height() / 2, 0};
  title = add(settings_parts::pageTitle(t.settings.feedback, shell.kit.roboto_thin, kTitlePx));

  // Scroller coordinates: the screen's top edge is half the screen and the offset above.
  const double screenTop = -screenHeight / 2 - scroller->y();
  const host::FontPair faces{shell.kit.roboto_light, shell.kit.roboto_light};
  intro = shell.kit.createText(t.id == "ees" ? kIntroLocal : kIntroEnglish, kIntroWidthPx, -1.0, kTextPx, faces, 1.0);
  // From here `y` is the top edge of the next item; each item is placed half its own height lower,
  // as positions are centres. Without an intro the fields simply move up.
  double y = screenTop + 70 + title->height() / 2;
  if (intro) {
    intro->position = vec3{0, y + intro->height() / 2, 0};
    scroller->add(intro);
    y += intro->height();
  }
  y += 20;
  const std::array<const std::string*, 3> labels = {&t.feedback.name, &t.feedback.email, &t.feedback.content};
  for (size_t i = 0; i < fields.size(); ++i) {
    fields[i] = generateField(kFieldHeights[i], *labels[i]);
    fields[i]->position = vec3{0, y + kFieldHeights[i] / 2, 0};
    scroller->add(fields[i]);
    render(*fields[i], false);
    // The gap follows a field only if another comes after it, so the fields take 60 + 10 + 60 + 10
    // + 230 = 370 and the button's distance counts from the last one's bottom edge.
    y += kFieldHeights[i] + (i + 1 < fields.size() ? kFieldGapPx : 0);
  }

  sendButton = scroller->add(button::create("content/feedback_send.png"));
  sendButton->position =
      vec3{-screenWidth / 2 + kSendLeftPx + sendButton->width() / 2, y + 20 + sendButton->height() / 2, 0};
  sendButton->click = [this](double, double) { send(); };
  sendLabel = scroller->add(text::create(t.feedback.send, kTextPx, shell.kit.roboto_light, settings_parts::kWhite));
  sendLabel->position = sendButton->position;

  tickScroller = host::nowMs();
  keyPressed = [this](const KeyEvent& key) {
    onKey(key);
    return false;
  };
  step = [this](double) { onStep(); };
  // Closing the page (its removal) takes the keyboard down with it.
  unload = [] { keyboard::hide(); };
}

std::shared_ptr<feedback_field> settingspage_feedback::generateField(double height, const std::string& label) {
  auto field = make<feedback_field>(height, label);
  // The handler is stored in the field itself, so it holds a raw pointer; a shared_ptr would be a
  // cycle that keeps the field alive for good.
  feedback_field* f = field.get();
  field->click = [this, f](double, double) { fieldClick(*f); };
  return field;
}

void settingspage_feedback::render(feedback_field& field, bool cursor) {
  if (field.text) field.text->removeSelf();
  // Escaping makes a typed "<" show as a character instead of starting a tag. The cursor goes into
  // the drawn text alone, never into `string`, so it cannot end up in the post.
  const std::string markup = string::markupEscaped(field.string) + (cursor ? "|" : "");
  const host::FontPair faces{shell_.kit.roboto_light, shell_.kit.roboto_light};
  field.text = shell_.kit.createText(markup, kFieldTextWidthPx, -1.0, kTextPx, faces, 1.0);
  if (!field.text) return;
  field.text->position = vec3{0, -field.height() / 2 + kTextInsetPx + field.text->height() / 2, 0};
  field.add(field.text);
}

// ---- Editing ----------------------------------------------------------------------------

void settingspage_feedback::leaveField(feedback_field& field) {
  // The label goes back into `string` itself, so `showsLabel`, not the text, tells a label from
  // something typed.
  if (blank(field.string)) {
    field.string = field.defaultTxt;
    field.showsLabel = true;
  }
  render(field, false);
}

void settingspage_feedback::endEditing() {
  // Makes the call harmless when nothing is being edited, and keeps the allowance below from being
  // taken off twice.
  if (!focused) return;
  leaveField(*focused);
  focused = nullptr;
  keyboard::hide();
  scroller->contentsize.height = scroller->contentsize.height - kAllowancePx;
}

void settingspage_feedback::fieldClick(feedback_field& field) {
  scene::instance().stealPointers(field);
  // A second tap on the field being edited ends the editing.
  if (focused == &field) {
    endEditing();
    return;
  }
  // Set back by a full blink period, so the next step toggles the cursor at once instead of half a
  // second later.
  tickScroller = host::nowMs() - kCursorMs;
  const bool wasEditing = focused != nullptr;
  if (focused) leaveField(*focused);
  // Taken before the label is swapped for a blank below; the step then sees a difference and draws
  // the field without its label.
  prevText = field.string;
  keyboard::show();
  // Added once per editing session: going straight from one field to another keeps the extra 300,
  // and `endEditing` takes it off again.
  if (!wasEditing) scroller->contentsize.height = scroller->contentsize.height + kAllowancePx;
  focused = &field;
  if (field.showsLabel) {
    // `blank` counts this lone blank as empty, and `posted` trims it from the front of what is
    // typed after it.
    field.string = " ";
    field.showsLabel = false;
  }
}

// Changes the string and leaves the drawing to `onStep`, so several keys between two steps cost
// one layout.
void settingspage_feedback::onKey(const KeyEvent& key) {
  if (!focused) return;
  std::string& s = focused->string;
  if (key.code == kKeyDelete) {
    // On an empty string, the unsigned `size() - 1` below would wrap round to a huge index.
    if (s.empty()) return;
    // The whole last letter: step back over the continuation bytes to its lead byte.
    size_t cut = s.size() - 1;
    while (cut > 0 && utf8::isContinuation(static_cast<unsigned char>(s[cut]))) --cut;
    // For "tä", three bytes in UTF-8, `cut` starts at 2, steps back to 1 and leaves "t".
    s.resize(cut);
  } else if (key.code == kKeyEnter) {
    endEditing();
  } else {
    s += key.text;
  }
}

void settingspage_feedback::onStep() {
  if (!focused || !active) return;
  feedback_field& field = *focused;
  if (field.string != prevText) {
    const double before = field.text ? field.text->height() : 0;
    // Drawn without the cursor, so a "|" that wraps onto a new line does not count in the new
    // height.
    render(field, false);
    const double after = field.text ? field.text->height() : 0;
    // In a 60 high field, text going from 28 to 56 changes nothing, while going from 56 to 84
    // grows the field by 28 to 88.
    if (after != before && field.string.size() > 1 && after > field.height()) grow(field, after - before);
    prevText = field.string;
  }
  const double now = host::nowMs();
  if (now - tickScroller >= kCursorMs) {
    ticked = !ticked;
    render(field, ticked);
    // Restarts from the present time, so a long pause between steps gives one toggle and not a
    // burst of them.
    tickScroller = now;
  }
}

void settingspage_feedback::grow(feedback_field& field, double d) {
  // Deleting a line can make the difference negative; returning here is what keeps fields from
  // shrinking.
  if (d <= 0) return;
  field.reSize(field.height() + d);
  // Half the growth goes into the centre so the top edge stays put: centre 100 and height 60
  // become 114 and 88, with the top at 70 both times.
  field.position.y = field.y() + d / 2;
  bool after = false;
  for (const auto& f : fields) {
    if (after) f->position.y = f->y() + d;
    // Set after the test above, so the growing field, already moved by half of `d`, is not moved
    // again; those below it move by all of `d`.
    if (f.get() == &field) after = true;
  }
  sendButton->position.y = sendButton->y() + d;
  sendLabel->position.y = sendLabel->y() + d;
  scroller->contentsize.height = scroller->contentsize.height + d;
  // The text stays on the field's top edge, which did not move.
  if (field.text) field.text->position.y = -field.height() / 2 + kTextInsetPx + field.text->height() / 2;
}

// ---- Sending ----------------------------------------------------------------------------

std::string settingspage_feedback::posted(const feedback_field& field) {
  return field.showsLabel ? std::string() : std::string(trimmed(field.string));
}

void settingspage_feedback::send() {
  if (feedbackSent) return;
  // The e-mail field is not tested; left untouched, it is posted as an empty string.
  if (fields[0]->showsLabel || fields[2]->showsLabel) return;
  feedbackSent = true;
  std::string device = host::platform().app ? host::platform().app->deviceName() : std::string();
  if (device.empty()) device = "Unknown";
  const form_table body = {{"name", posted(*fields[0])},
                           {"email", posted(*fields[1])},
                           {"text", posted(*fields[2])},
                           {"refer", "zantre_airport"},
                           {"osModel", device}};
  RequestRecord record{.method = "POST",
                       .body = encodeToHeader(body),
                       .headers = {{"Content-Type", "application/x-www-form-urlencoded"}},
                       .maxBodyBytes = kFormAnswerBodyBytes};
  // Counted on the encoded body, as HTTP wants the number of bytes sent, and before the record is
  // moved into the request.
  record.headers["Content-Length"] = std::to_string(record.body.size());
  if (post) post->removeSelf();
  post = add(https_request::create(
      shell_.feeds.domainAddr + "postFeedback.php",
      [this](const std::optional<std::string>& answer, const std::optional<std::vector<std::string>>&,
             const std::optional<std::string>& failure) {
        // The page is closing: nobody is left to thank or to send again.
        if (!active) return;
        // Handles a reported failure or a missing answer; the status code is judged in `answered`.
        if (failure || !answer) {
          failed();
          return;
        }
        answered(post ? post->status : 0);
      },
      std::move(record)));
}

void settingspage_feedback::answered(long status) {
  // A 204 passes, a 302 counts as failed.
  if (status < 200 || status > 299) {
    failed();
    return;
  }
  thanked = true;
  // Must come before the fades: it clears `focused`, so the frame step stops drawing into a field
  // that is going away, and it hides the keyboard.
  endEditing();
  std::array<object*, 5> parts = {fields[0].get(), fields[1].get(), fields[2].get(), sendButton.get(), sendLabel.get()};
  // The scroller keeps setting its children's visibility; faded out, they take no taps.
  for (object* p : parts)
    settings_parts::fade(*p, 0, settings_parts::kFadeMs, [p] {
      p->visible = false;
      p->deactivate();
    });
  thanks = add(text::create(shell_.kit.translations->feedback.thanks, kThanksPx, shell_.kit.roboto_light,
                            settings_parts::kWhite));
  thanks->scale = vec3{0, 0, 1};
  // Scales the text, with 40 added to its width, to the width of the screen: 280 on a 640 wide
  // screen gives 640 / 320 = 2. Both axes grow to the same factor, which keeps the proportions.
  const double s = screenWidth / (thanks->size.width + 40);
  thanks->anim.animate(
      *thanks,
      {.to = {{thanks->scale.x, s}, {thanks->scale.y, s}}, .time = settings_parts::kFadeMs, .ease = ease::inOutQuad});
}

void settingspage_feedback::failed() {
  log("KATKI");
  // Lets `send` post again; the fields still hold what was typed.
  feedbackSent = false;
}

}  // namespace zt
