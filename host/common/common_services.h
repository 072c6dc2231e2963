// The services both hosts offer alike, made once per process on first use: the fonts and
// HTML layout on FreeType and HarfBuzz, video on FFmpeg, OBJ models on tinyobjloader, HTTP
// on libcurl and the worker threads. A host adds them to its Platform in `services()` and calls
// `platform().video->deliverEvents()` once per frame.
// Application thread only.
#pragma once

#include "platform/platform.h"

namespace zt::host {

// Fills the `fonts`, `video`, `objModels`, `http` and `workers` slots that are still empty.
void addCommonServices(Platform& p);

}  // namespace zt::host
