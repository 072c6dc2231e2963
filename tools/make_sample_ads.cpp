// Writes the sample ad packages of every family in tools/sample_ads/ into one folder the
// development backend serves with --ads: `make_sample_ads OUT_DIR` (the build runs it into
// build/sample_ads). The folder is replaced whole, so no file of an earlier definition stays.
// Run by the build and the tests only; a failure exits non-zero so the build stops.
#include <cstdio>

#include "tools/sample_ads/families.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_sample_ads OUT_DIR\n");
    return 2;
  }
  zt::samples::SampleSet set;
#define ZT_ADD_SAMPLE_FAMILY(name) zt::samples::name(set);
  ZT_SAMPLE_FAMILIES(ZT_ADD_SAMPLE_FAMILY)
#undef ZT_ADD_SAMPLE_FAMILY
  std::string error;
  if (!zt::samples::writeSampleFolder(set, argv[1], error)) {
    std::fprintf(stderr, "make_sample_ads: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
