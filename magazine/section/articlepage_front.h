// articlepage_front: the front of a section page ("magazine/articlepage_front"): the
// section's icon and its title in one or two lines, centred in a screen-sized focusable,
// fading in when made. `reDrawText` rebuilds the title in the current language. It holds
// the shell by a raw pointer (an ancestor). Application thread only.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "framework/core/registry.h"
#include "framework/draw/html_text.h"
#include "framework/widgets/focusable.h"
#include "magazine/shell/shell_parts.h"
#include "magazine/shell/ui_texts.h"

namespace zt {

class quad;
class text_block;

class articlepage_front : public focusable {
 public:
  articlepage_front(const shell_parts& shell, int article, double imagescale);
  // The component "magazine/articlepage_front": (shell root, section index, image scale).
  static std::shared_ptr<object> create(const component_args& args);

  // The title of section `article` in the language of `texts`, as its first and second
  // line (empty when it stays on one line).
  static std::pair<std::string, std::string> titleLines(const TextTable& texts, int article);

  // ---- Fields ----
  int article;
  std::shared_ptr<object> photoarea;  // fades in over 250 ms when the front is made
  std::shared_ptr<object> thumbnail;  // "categories/N": the icon and the titles
  std::shared_ptr<quad> icon;
  std::shared_ptr<text_block> title;   // nothing while the text helper gives none
  std::shared_ptr<text_block> title2;  // the second line, when the title is split

  // ---- Operations ----
  void reDrawText();
  // Nothing changes when the page opens or leaves the centre.
  void bypassStarted() {}
  void bypassEnded() {}

  static constexpr double kTitleSize = 60;

 private:
  shell_parts shell_;
};

}  // namespace zt
