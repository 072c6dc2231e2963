// settingspage_titletextsize: the title text-size popup page
// ("magazine/settingspage_titletextsize"). Its samples "Title" and "Subtitle" and the page
// title itself follow the knob at once; a release stores `titlesizemodifier` and rebuilds
// the tile menu. Application thread only.
#pragma once

#include <memory>

#include "framework/core/registry.h"
#include "magazine/settings/settingspage_textsize.h"
#include "magazine/shell/shell_parts.h"

namespace zt {

class text;

class settingspage_titletextsize : public settingspage_textsize {
 public:
  settingspage_titletextsize(const shell_parts& shell, settingspage& screen);

  void updateTextSize(double f) override;

  std::shared_ptr<text> sampleTitle, sampleSubtitle;

 protected:
  void store(double f) override;

 private:
  void placeSamples();
};

}  // namespace zt
