// input: a pressable text field on the keyboard bridge. A click starts typing (the keyboard
// comes up, the caret blinks every 500 ms, key events grow and shrink the value); enter, a
// second click, `endTyping` or another field of the same group starting to type ends it.
// While idle it shows its placeholder, or its value shortened with "..." to fit. The value
// is plain text: it is escaped before it reaches the HTML text renderer. It owns its text
// nodes; the background given to `create` is its first child. Application thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/draw/html_text.h"
#include "framework/widgets/focusable.h"

namespace zt {

class input : public focusable {
 public:
  // The field, already activated, sized as the background's scaled size; nothing (and a
  // log line) when `background` is missing. `placeholdercolor` defaults to `color`; the
  // placeholder is markup as the owner gives it.
  static std::shared_ptr<input> create(const std::string& ident, std::shared_ptr<object> background, fonts_arg font,
                                       double fontsize, packed_colour_arg color, double textpad,
                                       std::optional<std::string> placeholder = std::nullopt,
                                       std::optional<packed_colour_arg> placeholdercolor = std::nullopt);

  // ---- Fields, in the order they are set ----
  std::shared_ptr<object> bg;        // the look; its scaled size is the field's size
  std::shared_ptr<object> textCont;  // "text container": the placeholder and the value's node
  // Bytes shown before "..." while idle; recomputed by fitting at every shortened render.
  double textWrap = 0;
  std::optional<size_t> textLimit;  // the value's maximum length in bytes, set by the owner
  bool isInput = true;              // what the search of `click` looks for
  bool isTyping = false;            // this field has the keyboard
  // Background height minus text height, from the placeholder or the first text.
  std::optional<double> textRatio;
  double phActiveAlpha = 0.6;               // placeholder opacity while typing into an empty field
  int keyType = 1;                          // keyboard type asked for on typing (keyboard::DEFAULT)
  std::string keyAction = "OK";             // label of the keyboard's action key
  std::shared_ptr<text_block> placeholder;  // shown while the value is empty
  std::string string;                       // the value, plain text
  std::shared_ptr<text_block> text;         // the value's current node, or nothing
  double tickScroller = 0;                  // host clock time of the last caret change, ms
  bool ticked = false;                      // the caret is shown
  double fullHeight = 0;                    // text height plus `textRatio`, or the background's

  // ---- Owner hooks, called when set ----
  std::function<void()> textChange;  // after every re-render
  std::function<void(double oldHeight, double newHeight)> sizeChange;
  std::function<void(const KeyEvent& key)> typed;  // every key while typing
  std::function<void()> typingStarted;
  std::function<void()> typingEnded;

  // ---- Operations ----
  // Renders the field again, after taking `newString` (cut to `textLimit`) as the value.
  void newText(std::optional<std::string> newString = std::nullopt);
  // Stops typing and renders; hides the keyboard unless `hidekeyboard` is false.
  void endTyping(bool hidekeyboard = true);
  // Grows or shrinks the background (and its child "main") to the text, given the height
  // of the text node shown before the last render.
  void checkForSizeChange(std::optional<double> oldTextHeight);

  // The byte count of the value's longest head that, followed by "...", is at most
  // `limitPx` wide at the field's face and size (the whole length when the whole value
  // fits). Never ends inside a character.
  size_t fitWithEllipsis(double limitPx) const;

  // Use create(); public for make<>.
  input(const std::string& ident, std::shared_ptr<object> background, fonts_arg font, double fontsize,
        packed_colour_arg color, double textpad);

 private:
  // The value's node at the text width plus `extraWidthPx`, or nothing for an empty text.
  std::shared_ptr<text_block> makeText(std::string_view html, double extraWidthPx = 0) const;
  // Takes the value's node out, giving back its height when there was one.
  std::optional<double> removeText();
  void showText(std::shared_ptr<text_block> node, double x = 0);
  void showPlaceholder(double opacity);
  void hidePlaceholder();
  void onKey(const KeyEvent& key);
  void onClick();
  void onStep();
  void stopTypingAndRender();
  // Cuts the value back to `textLimit` bytes at a character boundary.
  void cutToLimit();

  fonts_arg font_;
  double fontsize_;
  packed_colour_arg color_;
  double textpad_;
  std::string rendered_;  // the value at the last re-render
};

}  // namespace zt
