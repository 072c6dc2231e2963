// settingspage_articletextsize: the article text-size popup page
// ("magazine/settingspage_articletextsize"). Its sample paragraph is rendered again 150 ms
// after the knob last moved (a timer of the page, restarted by every move), so a fast drag
// lays the paragraph out once; a release stores `articlesizemodifier`. Application thread
// only.
#pragma once

#include <memory>

#include "framework/core/registry.h"
#include "framework/draw/html_text.h"
#include "magazine/settings/settingspage_textsize.h"
#include "magazine/shell/shell_parts.h"

namespace zt {

class settingspage_articletextsize : public settingspage_textsize {
 public:
  settingspage_articletextsize(const shell_parts& shell, settingspage& screen);

  void updateTextSize(double f) override;
  // Renders the sample paragraph at the body size of `medium` times 1 + f.
  void updatebodytext(double f);

  static constexpr double kSettleMs = 150;

  std::shared_ptr<text_block> sample;
  int sampleRenders = 0;  // how often the paragraph was laid out

 protected:
  void store(double f) override;
};

}  // namespace zt
