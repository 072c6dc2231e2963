// settingspage_hints: the hints popup page ("magazine/settingspage_hints"): its one entry
// runs the hints tutorial again over the whole application. It marks the tutorial as due
// in the shell's settings in memory only: the tutorial saves "settings.json" when it
// closes, so an application ended meanwhile keeps the file as it was. Application thread
// only.
#pragma once

#include <memory>
#include <vector>

#include "framework/core/registry.h"
#include "framework/widgets/focusable.h"
#include "magazine/shell/shell_parts.h"

namespace zt {

class magazine;

class scrollable;
class text;

class settingspage_hints : public object {
 public:
  explicit settingspage_hints(const shell_parts& shell);

  std::shared_ptr<text> title, subtitle;
  std::shared_ptr<scrollable> scroller;
  std::vector<std::shared_ptr<focusable>> menuitem;  // the `yes` entry

 private:
  void rerun();

  magazine& root_;  // an ancestor: its settings and its tutorial
};

}  // namespace zt
