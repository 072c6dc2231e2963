// The services both hosts offer alike, made once per process on first use: the fonts and
// HTML layout on FreeType and HarfBuzz, video on FFmpeg, OBJ models on tinyobjloader, HTTP
// on libcurl, the worker threads, the bitmap decoders and the zip archives. A host adds them
// to its Platform in `services()` and calls `platform().video->deliverEvents()` once per frame.
// Application thread only.
#pragma once

#include "platform/platform.h"

namespace zt::host {

// Fills the shared slots (fonts, video, objModels, http, workers, bitmaps, zip) that are
// still empty.
void addCommonServices(Platform& p);

// A host's platform before its devices: the host is the clock and the app and owns the
// log and the files, and the shared slots are filled. Each argument must outlive every
// install of the result. The host adds its keyboard and sensors.
Platform hostServices(App& app, Clock& clock, Log& log, Files& files);

}  // namespace zt::host
