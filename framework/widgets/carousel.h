// carousel: the horizontal paged carousel. Items slide, turn or fade through the
// TransitionTable in force by their distance from the selected slot; items within
// `unload_distance` are asked to build their content every frame until they have it, and
// farther ones to drop it (the LazyChild protocol). The module's tables (`transitions()`)
// are built at their first use, which comes after the first size change, from the screen
// size of that moment. The mechanics shared with `carousel_vertical` are in
// paged_carousel.h. Application thread only.
#pragma once

#include "framework/widgets/paged_carousel.h"

namespace zt {

class carousel : public paged_carousel {
 public:
  // `width` and `height` default (negative) to the logical screen.
  explicit carousel(std::string ident = "carousel", double width = -1, double height = -1);
  static std::shared_ptr<carousel> create(std::string ident = "carousel", double width = -1, double height = -1) {
    return make<carousel>(std::move(ident), width, height);
  }

  double unload_distance = 1.0;  // slots; items this far or farther drop their content

  // The item at `index` of the item list, counted from 1 as `add` counts, or nullptr.
  std::shared_ptr<object> getItem(int index) const;

  // The module's TransitionTables, by key. W is `screenWidth`, H `screenHeight`, as they
  // were at the first call.
  struct tables {
    std::shared_ptr<const TransitionTable> basic_move, move_in, reveal, object_push, coverflow, perspective, dissolve,
        scale, zoom, revolve, reflection;
  };
  static const tables& transitions();

 protected:
  void itemStep(object& item, item_record& rec) override;
  double extentX() const override { return size.width; }
  double extentY() const override { return size.height; }
  void itemAdded(object& item, size_t listIndex) override;
};

}  // namespace zt
