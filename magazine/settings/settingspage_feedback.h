// settingspage_feedback: the feedback popup page ("magazine/settingspage_feedback"). The
// traveller types a name, an e-mail address and a message on the on-screen keyboard and
// sends them to the backend's "postFeedback.php"; a 2xx answer fades the form away and
// zooms in a thank-you text, anything else logs "KATKI" and leaves the form sendable.
// The page does its own editing: at most one focused field takes the keys of the scene's
// key dispatch, blinks a "|" cursor and grows downward when its text outgrows it (fields
// never shrink). The post is a child of the page, so closing the page drops a reply still
// under way. Holds the shell root by a raw pointer (an ancestor). Application thread only.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "framework/core/registry.h"
#include "framework/draw/html_text.h"
#include "framework/widgets/focusable.h"
#include "magazine/shell/shell_parts.h"

namespace zt {

class scrollable;
class text;
class https_request;

// One input field: caps and a translucent middle; `string` is what it holds, without the
// cursor. It shows its label until the user types, and again when editing ends on an
// empty text.
class feedback_field : public focusable {
 public:
  feedback_field(double height, std::string label);

  // Sets the height and places the caps and the middle again.
  void reSize(double height);

  std::string defaultTxt;            // the field label
  std::string string;                // the text (the label while `showsLabel`)
  bool showsLabel = true;            // untouched, or emptied and left
  std::shared_ptr<text_block> text;  // the rendered text, replaced at every render

  std::shared_ptr<quad> up, down;
  std::shared_ptr<object> middle;
};

class settingspage_feedback : public object {
 public:
  explicit settingspage_feedback(const shell_parts& shell);

  // The tap handler of every field.
  void fieldClick(feedback_field& field);
  // The send button's tap.
  void send();

  // What a field posts: nothing typed gives "", else the text without blanks around it.
  static std::string posted(const feedback_field& field);

  static constexpr double kAllowancePx = 300;

  std::shared_ptr<scrollable> scroller;
  std::shared_ptr<quad> header;
  std::shared_ptr<text> title;
  std::shared_ptr<text_block> intro;
  std::array<std::shared_ptr<feedback_field>, 3> fields;  // name, e-mail, content
  std::shared_ptr<focusable> sendButton;
  std::shared_ptr<text> sendLabel;
  std::shared_ptr<text> thanks;

  feedback_field* focused = nullptr;  // the field being edited
  std::string prevText;
  double tickScroller = 0;
  bool ticked = false;
  bool feedbackSent = false;  // a post is under way, or one has succeeded
  bool thanked = false;
  std::shared_ptr<https_request> post;  // the last post, a child of the page

 private:
  std::shared_ptr<feedback_field> generateField(double height, const std::string& label);
  // Renders `field` (with the cursor when `cursor`) and places the node by the field's top.
  void render(feedback_field& field, bool cursor);
  // Ends editing of the focused field (label back on an empty text) and hides the keyboard.
  void endEditing();
  void leaveField(feedback_field& field);
  void onKey(const KeyEvent& key);
  void onStep();
  void grow(feedback_field& field, double d);
  void answered(long status);
  void failed();

  shell_parts shell_;  // an ancestor
};

}  // namespace zt
