#include "host/common/common_services.h"

#include "host/common/curl_http.h"
#include "host/common/ffmpeg_video.h"
#include "host/common/freetype_fonts.h"
#include "host/common/obj_model.h"
#include "host/common/thread_workers.h"

namespace zt::host {

void addCommonServices(Platform& p) {
  // Never destroyed: nodes holding faces and players may outlive any scope here.
  static auto* fonts = new FreetypeFonts();
  static auto* video = new FfmpegVideo();
  static TinyObjModels objModels;  // stateless
  if (!p.fonts) p.fonts = fonts;
  if (!p.video) p.video = video;
  if (!p.objModels) p.objModels = &objModels;
  if (!p.http) p.http = &sharedHttp();
  if (!p.workers) p.workers = &sharedWorkers();
}

}  // namespace zt::host
