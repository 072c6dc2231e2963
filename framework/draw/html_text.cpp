#include "framework/draw/html_text.h"

#include <algorithm>
#include <cmath>

#include "framework/core/animator.h"
#include "framework/core/log.h"
#include "framework/draw/image.h"
#include "platform/numbers.h"
#include "platform/platform.h"

namespace zt {
namespace {

double bitmapBytesMade = 0;

// One picture of `rows` rows of the layout from row `top` on, drawn into a bitmap of its
// own and shown at the node's scale with its centre at `centreY` of the node.
void addPicture(text_block& node, const picture2& picture, int widthPx, int top, int rows, double offsetY,
                double centreY) {
  std::optional<host::Bitmap> bitmap = host::platform().bitmaps->createEmpty(widthPx, rows);
  if (!bitmap) {
    log("ERROR: text bitmap could not be made: ", widthPx, "x", rows);
    return;
  }
  bitmapBytesMade += static_cast<double>(widthPx) * rows * 4;
  // Whole rows at whole-pixel offsets: each strip holds exactly the pixels the one tall
  // picture would hold there, so neighbouring strips join without a seam.
  picture.renderToBitmap(*bitmap, 0, offsetY - top);
  std::shared_ptr<quad> shown = image::create(*bitmap);
  shown->scale = vec3{node.textScale, node.textScale, 1};
  shown->position = vec3{0, centreY, 0};
  node.add(shown);
}

struct strip_plan {
  std::shared_ptr<const picture2> picture;
  int widthPx = 0, heightPx = 0, count = 0;
  double offsetY = 0;
};

// Strip k (0-based) holds rows k*H/n up to (k+1)*H/n, rounded down to whole rows; its
// centre lies within half a row of h * (k + 1 - (n + 1) / 2) from the node's centre.
void addStrip(text_block& node, const strip_plan& plan, int k) {
  const auto row = [&](int i) { return static_cast<int>(static_cast<long long>(i) * plan.heightPx / plan.count); };
  const int top = row(k), bottom = row(k + 1);
  const double centre = ((top + bottom) / 2.0 - plan.heightPx / 2.0) * node.textScale;
  addPicture(node, *plan.picture, plan.widthPx, top, bottom - top, plan.offsetY, centre);
}

// Each strip's timer is a tween of the node's own `timervalue`, so removing the node stops
// the rest; the hook holds the node by a raw pointer (the node's animator owns the hook).
void scheduleStrip(text_block* node, const std::shared_ptr<const strip_plan>& plan, int k) {
  animator::timer(*node, kTextStripIntervalMs, [node, plan, k] {
    addStrip(*node, *plan, k);
    if (k + 1 < plan->count) scheduleStrip(node, plan, k + 1);
  });
}

}  // namespace

double textBitmapBytesMade() { return bitmapBytesMade; }

std::shared_ptr<text_block> textBlockOfPicture(std::shared_ptr<const picture2> picture, double textScale,
                                               double offsetY) {
  const int widthPx = std::max(1, numbers::clampedInt(std::ceil(picture->getWidth())));
  const int heightPx = std::max(1, numbers::clampedInt(std::ceil(picture->getHeight())));
  if (static_cast<double>(widthPx) * heightPx * 4 > kTextBitmapMaxBytes) {
    log("ERROR: text bitmaps over the size limit, not drawn: ", widthPx, "x", heightPx);
    auto failed = text_block::create("Failed text", -1, -1);
    failed->textScale = textScale;
    failed->layoutHeight = picture->getHeight();
    return failed;
  }
  const bool strips = heightPx > image::kMaxSidePx;
  auto node = text_block::create(strips ? "Texts" : "Text", widthPx * textScale, heightPx * textScale);
  node->textScale = textScale;
  node->layoutHeight = picture->getHeight();
  if (!strips) {
    addPicture(*node, *picture, widthPx, 0, heightPx, offsetY, 0);
    return node;
  }
  auto plan = std::make_shared<strip_plan>();
  plan->picture = std::move(picture);
  plan->widthPx = widthPx;
  plan->heightPx = heightPx;
  plan->count = static_cast<int>(std::ceil(heightPx / kTextStripMaxPx));
  plan->offsetY = offsetY;
  node->stripCount = plan->count;
  node->stripHeight = static_cast<double>(heightPx) / plan->count;
  scheduleStrip(node.get(), plan, 0);
  return node;
}

std::shared_ptr<text_block> layoutHtmlText(std::string_view html, const html_text_request& request) {
  const double factor = request.doubled ? 2 : 1;
  const double width = request.width * factor;
  const double fontsize = request.fontsize * factor;
  auto empty = [&]() -> std::shared_ptr<text_block> {
    if (request.empty == html_text_request::on_empty::no_node) return nullptr;
    return text_block::create("Failed text", -1, -1);
  };
  if (html.empty()) return empty();
  if (!(request.width >= 1) || !(fontsize > 0) || !std::isfinite(width) || !std::isfinite(fontsize)) {
    if (!(request.width < 1 && request.empty == html_text_request::on_empty::no_node))
      log("ERROR: text not laid out: width ", request.width, ", size ", request.fontsize);
    return empty();
  }
  static const textview_render2 renderer;
  std::shared_ptr<picture2> picture = renderer.renderHtml(html, width, request.color, 0, fontsize, request.fonts);
  auto node = textBlockOfPicture(std::move(picture), 1 / factor, request.offsetY);
  node->string = std::string(html);
  return node;
}

}  // namespace zt
