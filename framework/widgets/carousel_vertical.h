// carousel_vertical: the vertical paged carousel (the shell's settings stack). Differs from
// `carousel` in that an item's visibility is its loaded mark: an item is asked to build its
// content once when it comes within `visibledistance` and to drop it once when it leaves;
// items within half a slot are activated with the node's activation operations; placement
// takes the distance limited to -1..1; extents are scaled. Its module tables
// (`transitions()`) are built at first use, after the first size change. The shared
// mechanics are in paged_carousel.h. Application thread only.
#pragma once

#include "framework/widgets/paged_carousel.h"

namespace zt {

class carousel_vertical : public paged_carousel {
 public:
  explicit carousel_vertical(std::string ident = "carousel vertical", double width = -1, double height = -1);
  static std::shared_ptr<carousel_vertical> create(std::string ident = "carousel vertical", double width = -1,
                                                   double height = -1) {
    return make<carousel_vertical>(std::move(ident), width, height);
  }

  double visibledistance = 1;  // slots; items nearer than this are shown (and built)
  int currentlyselected = 0;   // the item its owner last moved it to; the carousel only keeps it

  // The module's TransitionTables, by key; W and H as at the first call.
  struct tables {
    std::shared_ptr<const TransitionTable> basic_move, move_in, reveal, object_push, coverflow, dissolve, scale, zoom,
        revolve;
  };
  static const tables& transitions();

 protected:
  void itemStep(object& item, item_record& rec) override;
  double extentX() const override { return width(); }
  double extentY() const override { return height(); }
  void itemAdded(object& item, size_t listIndex) override;
  void itemRemoved() override;
};

}  // namespace zt
