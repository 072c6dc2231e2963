// Documents nested to a chosen depth, and the uses that recurse once per level (copy,
// compare, dump, print_r), for the tests of the depth limit on outside documents.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "framework/core/json_util.h"

namespace zt::testkit {

// `levels` arrays inside each other (`[[...]]`), or, `mixed`, arrays and objects in turn
// (`[{"k":[...]}]`) around a number.
inline std::string nestedJson(int levels, bool mixed) {
  std::string open, close;
  for (int i = 0; i < levels; ++i) {
    const bool object = mixed && i % 2 == 1;
    open += object ? "{\"k\":" : "[";
    close += object ? "}" : "]";
  }
  return open + (mixed && levels > 0 ? "0" : "") + std::string(close.rbegin(), close.rend());
}

// Copies, compares, dumps and prints `doc`: each overflows the stack on a document nested
// far too deep.
inline void useEveryWay(const json& doc) {
  const json copy = jsonv::shallowCopy(doc);
  EXPECT_TRUE(jsonv::recursive_compare(&copy, &doc));
  EXPECT_FALSE(doc.dump().empty());
  jsonv::print_r(doc, "deep: ");
}

}  // namespace zt::testkit
