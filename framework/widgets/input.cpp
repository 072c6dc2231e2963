/*
 * Keeps a plain text value and rebuilds its layout node as the value or the typing state changes.
 * Typed characters and delete only edit `string`; the frame step compares it with `rendered_` and
 * calls newText, which swaps the node, tells the owner and adjusts the background height. The step
 * also blinks the caret by rebuilding the node directly, without newText. A click starts or stops
 * typing and takes the keyboard over from another field of the group. The paths here that stop
 * typing all pass through stopTypingAndRender, which brings back the idle form.
 */
#include "framework/widgets/input.h"

#include <cmath>
#include <utility>

#include "framework/core/log.h"
#include "framework/core/scene.h"
#include "framework/core/strings.h"
#include "framework/device/keyboard.h"
#include "platform/numbers.h"
#include "platform/platform.h"
#include "platform/utf8.h"

namespace zt {
namespace {

constexpr int kKeyEnter = 66;
constexpr int kKeyDelete = 67;
constexpr double kCaretPeriodMs = 500;
// The caret's "|" gets this much more room, and its node sits half of it to the right, so
// the value's left edge does not move when the caret blinks.
constexpr double kCaretExtraPx = 5;
// Room kept free beside a shortened value.
constexpr double kEllipsisMarginPx = 10;

// The start of the character that holds byte `i` (or `i` itself at the end): cuts made at
// such points never split a UTF-8 sequence.
size_t characterStart(std::string_view text, size_t i) {
  if (i >= text.size()) return text.size();
  while (i > 0 && utf8::isContinuation(static_cast<unsigned char>(text[i]))) --i;
  return i;
}

// The byte count of the head one character longer than `count` bytes.
size_t nextCharacterEnd(std::string_view text, size_t count) {
  if (count >= text.size()) return text.size();
  return count + utf8::sequenceLength(text, count);
}

// The byte count of the head one character shorter than `count` bytes.
size_t previousCharacterEnd(std::string_view text, size_t count) {
  if (count == 0) return 0;
  // Byte `count - 1` belongs to the last character of the head, so its start is the new end. For
  // "a" followed by a two-byte letter, count 3 looks at byte 2, steps back to 1 and leaves "a".
  return characterStart(text, count - 1);
}

host::FontRef measuringFace(const fonts_arg& fonts) {
  if (const auto* face = std::get_if<host::FontRef>(&fonts)) return *face;
  // A pair is measured by its normal face; a null pair falls through to the default.
  if (const auto* pair = std::get_if<std::shared_ptr<host::FontPair>>(&fonts); pair && *pair) return (*pair)->normal;
  return nullptr;  // the font service measures with its default face
}

}  // namespace

std::shared_ptr<input> input::create(const std::string& ident, std::shared_ptr<object> background, fonts_arg font,
                                     double fontsize, packed_colour_arg color, double textpad,
                                     std::optional<std::string> placeholder,
                                     std::optional<packed_colour_arg> placeholdercolor) {
  if (!background) {
    log("ERROR: input(", ident, ") not made: no background");
    return nullptr;
  }
  auto field = make<input>(ident, std::move(background), std::move(font), fontsize, color, textpad);
  if (placeholder) {
    html_text_request request{.width = field->bg->width() - 2 * textpad,
                              .color = placeholdercolor.value_or(color),
                              .fontsize = fontsize,
                              .fonts = field->font_,
                              .doubled = smallTextDoubles(fontsize),
                              .empty = html_text_request::on_empty::no_node};
    field->placeholder = layoutHtmlText(*placeholder, request);
    if (field->placeholder) {
      field->textCont->add(field->placeholder);
      // This difference is the vertical room around the text: a background of 60 with a
      // placeholder of 40 gives 20, which is added to later text heights to size the background.
      field->textRatio = field->bg->height() - field->placeholder->height();
    }
  }
  field->fullHeight = field->bg->height();
  field->activate();
  return field;
}

input::input(const std::string& ident, std::shared_ptr<object> background, fonts_arg font, double fontsize,
             packed_colour_arg color, double textpad)
    : focusable("input(" + ident + ")"),
      font_(std::move(font)),
      fontsize_(fontsize),
      color_(std::move(color)),
      textpad_(textpad) {
  bg = add(std::move(background));
  size = size2{bg->width(), bg->height()};
  textCont = add(object::create("text container"));
  textCont->position = vec3{0, fontsize / 2, 0};
  // An estimate in bytes until newText measures a real fit. For a width of 300, a pad of 10 and a
  // font size of 20, 280 / 9.09 is about 30.8, floored to 30, less 2 gives 28.
  textWrap = std::floor((bg->width() - 2 * textpad) / (fontsize / 2.2)) - 2;
  tickScroller = host::nowMs();

  keyPressed = [this](const KeyEvent& key) {
    onKey(key);
    return false;
  };
  click = [this](double, double) { onClick(); };
  step = [this](double) { onStep(); };
}

// ---- Rendering ----

std::shared_ptr<text_block> input::makeText(std::string_view html, double extraWidthPx) const {
  html_text_request request{.width = bg->width() - 2 * textpad_ + extraWidthPx,
                            .color = color_,
                            .fontsize = fontsize_,
                            .fonts = font_,
                            .doubled = smallTextDoubles(fontsize_),
                            .empty = html_text_request::on_empty::no_node};
  return layoutHtmlText(html, request);
}

std::optional<double> input::removeText() {
  // No value, rather than a height of 0, tells checkForSizeChange that there is no earlier node to
  // compare with.
  if (!text) return std::nullopt;
  const double height = text->height();
  text->removeSelf();
  text.reset();
  return height;
}

void input::showText(std::shared_ptr<text_block> node, double x) {
  text = std::move(node);
  // makeText gives nothing for an empty text, so the container then simply holds no value node.
  if (!text) return;
  text->position = vec3{x, 0, 0};
  textCont->add(text);
}

void input::showPlaceholder(double opacity) {
  if (!placeholder) return;
  placeholder->visible = true;
  placeholder->alpha = opacity;
}

void input::hidePlaceholder() {
  if (placeholder) placeholder->visible = false;
}

void input::cutToLimit() {
  // The result can be shorter than the limit: with a limit of 2, "a" plus a two-byte letter is cut
  // to 1 byte.
  if (textLimit && string.size() > *textLimit) string.resize(characterStart(string, *textLimit));
}

size_t input::fitWithEllipsis(double limitPx) const {
  host::Fonts& fonts = *host::platform().fonts;
  const host::FontRef face = measuringFace(font_);
  // The dots are measured only for a cut head, because the whole value is shown without them.
  const auto fits = [&](size_t count) {
    std::string shown = string.substr(0, count);
    if (count < string.size()) shown += "...";
    return fonts.measure(shown, face, fontsize_).width <= limitPx;
  };
  if (fits(string.size())) return string.size();
  // The first guess: half the font size a byte, at most the value less one letter.
  const double guess = std::floor(limitPx / (fontsize_ / 2)) - 1;
  size_t count = characterStart(string, numbers::clampedInt<size_t>(guess));
  if (count >= string.size()) count = previousCharacterEnd(string, string.size());
  if (!fits(count)) {
    while (count > 0 && !fits(count)) count = previousCharacterEnd(string, count);
    return previousCharacterEnd(string, count);
  }
  while (true) {
    const size_t longer = nextCharacterEnd(string, count);
    // Growth stops before the whole value, which the first test already found too wide.
    if (longer >= string.size() || !fits(longer)) return count;
    count = longer;
  }
}

void input::newText(std::optional<std::string> newString) {
  if (newString) {
    string = std::move(*newString);
    cutToLimit();
  }
  // Recorded before the owner hooks run, so if `textChange` edits the value while typing, the next
  // step sees a difference and renders again.
  rendered_ = string;
  std::optional<double> remembered;
  if (!isTyping && (string.empty() || string == "|")) {
    removeText();
    showPlaceholder(1);
    ticked = false;
  } else if (!isTyping && (ticked || static_cast<double>(string.size()) > textWrap)) {
    hidePlaceholder();
    remembered = removeText();
    if (!string.empty()) {
      const size_t count = fitWithEllipsis(bg->width() - 2 * textpad_ - kEllipsisMarginPx);
      // The measured count becomes the next threshold: if 26 bytes of a 40-byte value fit, a later
      // idle value of 27 bytes is measured again, while one of 26 is shown as it is.
      textWrap = static_cast<double>(count);
      if (count >= string.size())
        showText(makeText(zt::string::markupEscaped(string)));
      else
        showText(makeText(zt::string::markupEscaped(string.substr(0, count)) + "..."));
    }
    ticked = false;
  } else {
    remembered = removeText();
    if (!string.empty()) {
      hidePlaceholder();
      showText(makeText(zt::string::markupEscaped(string)));
      if (!textRatio && text) textRatio = bg->height() - text->height();
    } else {
      showPlaceholder(phActiveAlpha);
      // With no text node left, the size check below does nothing; this height only feeds
      // `fullHeight`.
      if (placeholder) remembered = placeholder->height();
    }
  }
  // Runs before the size check, so the owner still sees the old background height here.
  if (textChange) textChange();
  checkForSizeChange(remembered);
  fullHeight = remembered && textRatio ? *remembered + *textRatio : bg->height();
}

void input::checkForSizeChange(std::optional<double> oldTextHeight) {
  // Resizing needs a text node both before and after the render, with different heights.
  if (!text || !oldTextHeight || *oldTextHeight == text->height() || string.empty()) return;
  if (textRatio) {
    const double newHeight = text->height() + *textRatio;
    std::shared_ptr<object> main;
    for (const auto& child : bg->children)
      if (child->identifier == "main") main = child;
    if (main) {
      // Each other part gives main half its height, then sits against main's final edge.
      main->size.height = newHeight;
      // With a new height of 100 and two edge parts 20 high, main ends at 80. Parts at y 0 are
      // taken to lie over main, so they neither shrink it nor move.
      for (const auto& child : bg->children)
        if (child != main && child->y() != 0) main->size.height = main->size.height - child->height() / 2;
      for (const auto& child : bg->children) {
        const double y = child->y();
        if (child == main || y == 0) continue;
        child->position.y = y < 0 ? main->top() - child->height() / 2 : main->bottom() + child->height() / 2;
      }
    }
    bg->size.height = newHeight;
    size.height = newHeight;
  }
  if (sizeChange) sizeChange(*oldTextHeight + textRatio.value_or(0), bg->height());
}

// ---- Typing ----

void input::stopTypingAndRender() {
  // Must come before newText, whose choice of render depends on this flag.
  isTyping = false;
  newText();
}

// There is no check of `isTyping`, so calling this on an idle field still fires `typingEnded`.
void input::endTyping(bool hidekeyboard) {
  stopTypingAndRender();
  if (hidekeyboard) keyboard::hide();
  if (typingEnded) typingEnded();
}

void input::onKey(const KeyEvent& key) {
  if (!isTyping) return;
  // The owner hears of the key before the value changes, so `string` is still the old one in this
  // hook.
  if (typed) typed(key);
  if (key.code == kKeyDelete) {
    // The whole last character, so a letter of several bytes never leaves a broken tail.
    string.resize(previousCharacterEnd(string, string.size()));
  } else if (key.code == kKeyEnter) {
    keyboard::hide();
    stopTypingAndRender();
    if (typingEnded) typingEnded();
  } else if (!textLimit || string.size() < *textLimit) {
    // One key may bring several bytes and overshoot: at 4 bytes with a limit of 5, a two-byte
    // letter makes 6, and cutToLimit drops it whole, back to 4.
    string += key.text;
    cutToLimit();
  }
}

void input::onClick() {
  scene::instance().stealPointers(*this);
  input* found = nullptr;
  const auto typingField = [](const std::shared_ptr<object>& node) -> input* {
    auto* field = dynamic_cast<input*>(node.get());
    return field && field->isInput && field->isTyping ? field : nullptr;
  };
  // The search covers the nodes beside the parent and their direct children. This field is among
  // them, so finding itself means a second click.
  if (parent && parent->parent) {
    const auto& group = parent->parent->children;
    for (size_t i = 0; !found && i < group.size(); ++i) found = typingField(group[i]);
    for (size_t i = 0; !found && i < group.size(); ++i)
      for (size_t k = 0; !found && k < group[i]->children.size(); ++k) found = typingField(group[i]->children[k]);
  }
  if (found == this) {
    stopTypingAndRender();
    keyboard::hide();
    if (typingEnded) typingEnded();
    return;
  }
  // Set one full period back, so the caret appears at the next active step instead of 500 ms
  // later.
  tickScroller = host::nowMs() - kCaretPeriodMs;
  isTyping = true;
  if (found) {
    // endTyping would by default hide the keyboard, which this field is about to show.
    found->stopTypingAndRender();
    if (found->typingEnded) found->typingEnded();
  }
  keyboard::setType(keyType);
  keyboard::setAction(keyAction);
  keyboard::show();
  // This path does not call newText, so the placeholder has to be dimmed here.
  if (string.empty() && placeholder) placeholder->alpha = phActiveAlpha;
  if (typingStarted) typingStarted();
}

void input::onStep() {
  if (!active || !isTyping) return;
  if (string != rendered_) newText();
  const double now = host::nowMs();
  if (now - tickScroller < kCaretPeriodMs) return;
  // The blink swaps the node without newText, so `textChange` and `sizeChange` stay quiet while
  // the caret flashes.
  removeText();
  if (ticked) {
    showText(makeText(zt::string::markupEscaped(string)));
    ticked = false;
  } else {
    showText(makeText(zt::string::markupEscaped(string) + "|", kCaretExtraPx), kCaretExtraPx / 2);
    ticked = true;
  }
  tickScroller = now;
}

}  // namespace zt
