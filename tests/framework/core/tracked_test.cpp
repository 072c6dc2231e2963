/*
 * Writing a tracked vector, by component or as a whole, raises the dirty flag its owner supplied.
 */
#include <gtest/gtest.h>

#include "framework/core/tracked.h"

namespace zt {
namespace {

TEST(Tracked, EveryWriteMarksTheOwnerEvenWithTheSameValue) {
  bool dirty = false;
  tracked_vec3 v{{1, 2, 3}, &dirty};
  v.x = 1;
  EXPECT_TRUE(dirty);
  dirty = false;
  v.y += 0;
  EXPECT_TRUE(dirty);
}

TEST(Tracked, CopyingARecordMarksOnlyTheReceiver) {
  bool a = false, b = false;
  tracked_vec3 first{{1, 2, 3}, &a};
  tracked_vec3 second{{0, 0, 0}, &b};
  // Assignment takes the values, but each record keeps its own flag pointer.
  second = first;
  EXPECT_FALSE(a);
  EXPECT_TRUE(b);
  EXPECT_EQ(second.value().z, 3);
}

}  // namespace
}  // namespace zt
