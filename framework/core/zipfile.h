// `zipfile`: the ad package that is open while an ad template builds its root node, and
// nothing at every other time. Only the ad package runner (framework/adkit/zip_object.h) sets
// it, through ZipfileScope; the picture drawables, `jsonfile` and the mesh and video
// nodes read from it while it is set. Application thread only.
#pragma once

#include "platform/zip.h"

namespace zt {

// The largest package entry the runner's archives hand out, declared or inflated: a
// hostile package cannot exhaust memory. A setting; tests lower it.
inline size_t zipEntryLimitBytes = host::Zip::kDefaultMaxEntryBytes;

// Non-owning: the runner keeps the archive alive for exactly as long as this is set.
inline const host::ZipArchive* zipfile = nullptr;

// Sets `zipfile` for a scope and clears it on exit, also when the scope is left by an
// exception (a template that throws must not leave its package open for everyone else).
class ZipfileScope {
 public:
  explicit ZipfileScope(const host::ZipArchive& archive) { zipfile = &archive; }
  ~ZipfileScope() { zipfile = nullptr; }
  ZipfileScope(const ZipfileScope&) = delete;
  ZipfileScope& operator=(const ZipfileScope&) = delete;
};

}  // namespace zt
