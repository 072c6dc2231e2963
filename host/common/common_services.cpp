/*
 * Wires a Platform from process-wide instances and the host's own objects, all by address, so
 * filling a second Platform hands out the same fonts, video and model services.
 */
#include "host/common/common_services.h"

#include "host/common/bitmap_decoder.h"
#include "host/common/curl_http.h"
#include "host/common/ffmpeg_video.h"
#include "host/common/freetype_fonts.h"
#include "host/common/obj_model.h"
#include "host/common/thread_workers.h"
#include "host/common/zip_archives.h"

namespace zt::host {

void addCommonServices(Platform& p) {
  // Never destroyed: nodes holding faces and players may outlive any scope here.
  static auto* fonts = new FreetypeFonts();
  static auto* video = new FfmpegVideo();
  static TinyObjModels objModels;  // stateless
  // A slot set before the call is kept, though the shared fonts and video are constructed either
  // way.
  if (!p.fonts) p.fonts = fonts;
  if (!p.video) p.video = video;
  if (!p.objModels) p.objModels = &objModels;
  if (!p.http) p.http = &sharedHttp();
  if (!p.workers) p.workers = &sharedWorkers();
  if (!p.bitmaps) p.bitmaps = &sharedBitmaps();
  if (!p.zip) p.zip = &sharedZip();
}

Platform hostServices(App& app, Clock& clock, Log& log, Files& files) {
  Platform p;
  p.clock = &clock;
  p.log = &log;
  p.files = &files;
  p.app = &app;
  addCommonServices(p);
  return p;
}

}  // namespace zt::host
