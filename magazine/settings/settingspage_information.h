// settingspage_information: the About popup page ("magazine/settingspage_information"):
// the header picture, the title and the About text of the current language in a scroller
// that scrolls by half the text's height. Builds once and stores nothing. Application
// thread only.
#pragma once

#include <memory>
#include <string>

#include "framework/core/quad.h"
#include "framework/core/registry.h"
#include "framework/draw/html_text.h"
#include "magazine/shell/shell_parts.h"

namespace zt {

class scrollable;
class text;

class settingspage_information : public object {
 public:
  explicit settingspage_information(const shell_parts& shell);

  // The About text (markup with line breaks only) for the text table id `id`.
  static const std::string& aboutText(const std::string& id);

  std::shared_ptr<scrollable> scroller;
  std::shared_ptr<quad> header;
  std::shared_ptr<text> title;
  std::shared_ptr<text_block> body;
};

}  // namespace zt
