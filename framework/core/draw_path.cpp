// The renderer's shortcuts (see draw_path.h): the switch, texture generations, the screen's
// untouched mark, the recording of draws (a cache's content, the screen pass and its rest),
// what a later opaque draw hides, the quad's rectangle on screen and the area the draws
// cover. Application thread.
#include "framework/core/draw_path.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <unordered_map>

#include "framework/core/gl_state.h"
#include "framework/core/object.h"
#include "framework/core/quad.h"

namespace zt::draw_path {
namespace {

bool startsEnabled() {
  const char* plain = std::getenv("ZT_PLAIN_DRAW");
  return !(plain && std::strcmp(plain, "1") == 0);
}

bool gEnabled = startsEnabled();
std::unordered_map<GLuint, uint32_t> gGenerations;
uint32_t gNextGeneration = 1;
bool gScreenUntouched = false;
std::vector<captured_draw>* gCapture = nullptr;
std::function<void()> gSpoiled;
bool gCaptureComplete = true;
bool gResumable = false;  // the screen pass: a spoil draws what was recorded and records on
size_t gUsed = 0;         // entries of *gCapture written in this capture; the rest are spare
std::vector<captured_draw> gScreen;
counters gCounters;
// The screen at rest: the last drawn pass's record and what else it drew under.
std::vector<captured_draw> gScreenLast;
std::vector<char> gScreenHidden, gLastHidden;  // under a cover: left out, compared or not
bool gScreenLastComplete = false;              // no hook drew in it: its record is its whole picture
bool gScreenSpoiled = false;                   // this pass drew part-way
bool gScreenClearPending = false;              // this pass has not cleared the screen yet
bool gScreenHeld = false;
bool gRedraw = true;  // a texture changed, the surface changed or the switch moved
GLint gLastViewport[4] = {};
unsigned gLastContext = 0;
screen_frames gFrames;

void clearScreenNow() {
  if (!gScreenClearPending) return;
  gScreenClearPending = false;
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void push(std::vector<float>& out, const Mat4& m) {
  const float* p = m.data();
  out.insert(out.end(), p, p + 16);
}

// Marks the draws wholly under a later one that draws opaque, judged in pixels of the
// viewport with a pixel's margin, so rounding in the driver's transform never uncovers an edge.
void markCovered(const std::vector<captured_draw>& draws, std::vector<char>& hidden) {
  GLint viewport[4] = {0, 0, 1, 1};
  glGetIntegerv(GL_VIEWPORT, viewport);
  const double px = 2.0 / std::max(1, viewport[2]), py = 2.0 / std::max(1, viewport[3]);
  static std::vector<ndc_rect> covers;  // never nested
  hidden.assign(draws.size(), 0);
  covers.clear();
  for (size_t i = draws.size(); i-- > 0;) {
    const captured_draw& d = draws[i];
    const std::shared_ptr<const object_base> held = d.held.lock();
    const auto* q = held ? dynamic_cast<const quad*>(d.node) : nullptr;
    if (!q) continue;
    const ndc_rect r = ndcRect(*q);
    if (!r.axisAligned) continue;
    const ndc_rect grown{r.left - px, r.right + px, r.bottom - py, r.top + py, true};
    for (const ndc_rect& c : covers)
      if (c.contains(grown)) {
        hidden[i] = 1;
        break;
      }
    if (hidden[i]) continue;
    const bool drawn = q->drawBackside || !r.frontCulled;
    const ndc_rect shrunk{r.left + px, r.right - px, r.bottom + py, r.top - py, true};
    // Only covers worth the comparisons: a hundredth of the view or more.
    if (drawn && shrunk.right > shrunk.left && shrunk.top > shrunk.bottom &&
        (shrunk.right - shrunk.left) * (shrunk.top - shrunk.bottom) >= 0.04 && q->drawsOpaque())
      covers.push_back(shrunk);
  }
}

void drawUncovered(const std::vector<captured_draw>& draws, const std::vector<char>& hidden) {
  for (size_t i = 0; i < draws.size(); ++i) {
    const captured_draw& d = draws[i];
    if (hidden[i]) {
      ++gCounters.coveredSkipped;
      continue;
    }
    const std::shared_ptr<const object_base> held = d.held.lock();
    if (!held) continue;
    object& node = const_cast<object&>(*d.node);
    node.applyGlState();
    node.runPreDraw(1);
  }
}

// Whether two records draw the same: their draws in order, those under a cover left out.
bool sameUncovered(const std::vector<captured_draw>& a, const std::vector<char>& aHidden,
                   const std::vector<captured_draw>& b, const std::vector<char>& bHidden) {
  size_t i = 0, j = 0;
  for (;; ++i, ++j) {
    while (i < a.size() && aHidden[i]) ++i;
    while (j < b.size() && bHidden[j]) ++j;
    if (i == a.size() || j == b.size()) return i == a.size() && j == b.size();
    if (!(a[i] == b[j])) return false;
  }
}

}  // namespace

bool enabled() { return gEnabled; }
void setEnabled(bool on) {
  gEnabled = on;
  gRedraw = true;
}

void textureChanged(GLuint texture) {
  if (!texture) return;
  gGenerations[texture] = gNextGeneration++;
  // A drawable may read a texture besides its own (a mask): no record sees that one change.
  gRedraw = true;
}

uint32_t textureGeneration(GLuint texture) {
  auto it = gGenerations.find(texture);
  return it == gGenerations.end() ? 0 : it->second;
}

void screenCleared() { gScreenUntouched = true; }
void screenTouched() { gScreenUntouched = false; }
bool screenUntouched() { return gScreenUntouched; }

bool beginCapture(std::vector<captured_draw>& into, std::function<void()> spoiled) {
  if (gCapture) return false;
  gUsed = 0;  // entries are overwritten in place, so a frame at rest allocates nothing
  gCapture = &into;
  gSpoiled = std::move(spoiled);
  gCaptureComplete = true;
  return true;
}

bool endCapture() {
  if (gCapture) gCapture->resize(gUsed);
  gCapture = nullptr;
  gSpoiled = nullptr;
  const bool complete = gCaptureComplete;
  gCaptureComplete = true;
  return complete;
}

bool capturing() { return gCapture != nullptr; }

void captureSpoiled() {
  if (!gCapture) return;
  if (gResumable) {
    std::vector<captured_draw>* into = gCapture;
    gCapture = nullptr;
    gScreenSpoiled = true;
    clearScreenNow();
    const gl_state::snapshot before = gl_state::save();
    into->resize(gUsed);
    drawCaptured(*into);
    gl_state::restore(before);
    gUsed = 0;
    gCapture = into;
    return;
  }
  std::function<void()> spoiled = std::move(gSpoiled);
  gSpoiled = nullptr;
  gCapture->resize(gUsed);
  gCapture = nullptr;
  gCaptureComplete = false;
  const gl_state::snapshot before = gl_state::save();
  if (spoiled) spoiled();
  gl_state::restore(before);
}

capture_pause::capture_pause() : into_(gCapture), spoiled_(std::move(gSpoiled)), resumable_(gResumable), used_(gUsed) {
  gCapture = nullptr;
  gSpoiled = nullptr;
  gResumable = false;
}

capture_pause::~capture_pause() {
  gCapture = into_;
  gSpoiled = std::move(spoiled_);
  gResumable = resumable_;
  gUsed = used_;
}

void drawCaptured(const std::vector<captured_draw>& draws) {
  // Kept between calls (never nested: what they draw records nothing), so frames allocate nothing.
  static std::vector<char> hidden;
  markCovered(draws, hidden);
  drawUncovered(draws, hidden);
}

bool beginScreen() {
  gScreenHeld = false;  // a pass that does not record draws as it goes
  if (!gEnabled || gCapture) return false;
  gUsed = 0;
  gCapture = &gScreen;
  gResumable = true;
  gCaptureComplete = true;
  gScreenSpoiled = false;
  gScreenClearPending = true;
  return true;
}

void endScreen() {
  if (!gResumable || gCapture != &gScreen) return;
  gCapture = nullptr;
  gResumable = false;
  gScreen.resize(gUsed);
  GLint viewport[4] = {};
  glGetIntegerv(GL_VIEWPORT, viewport);
  const unsigned context = gl_state::contextGeneration();
  // What lies under an opaque cover changes no pixel.
  markCovered(gScreen, gScreenHidden);
  gScreenHeld = !gRedraw && !gScreenSpoiled && gScreenLastComplete && context == gLastContext &&
                std::equal(viewport, viewport + 4, gLastViewport) &&
                sameUncovered(gScreen, gScreenHidden, gScreenLast, gLastHidden);
  if (gScreenHeld) {
    ++gFrames.held;
  } else {
    clearScreenNow();
    drawUncovered(gScreen, gScreenHidden);
    ++gFrames.drawn;
    gScreenLastComplete = !gScreenSpoiled;
    gRedraw = false;
    gLastContext = context;
    std::copy(viewport, viewport + 4, gLastViewport);
    std::swap(gScreen, gScreenLast);  // the old record's buffers are the next pass's
    std::swap(gScreenHidden, gLastHidden);
  }
  gScreenClearPending = false;
  for (captured_draw& d : gScreen) d.held.reset();  // a node gone meanwhile frees its control block
  for (captured_draw& d : gScreenLast) d.held.reset();
}

bool screenHeld() { return gScreenHeld; }
void redrawScreen() { gRedraw = true; }
screen_frames& screenFrames() { return gFrames; }

void capture(object& node) {
  if (!gCapture) return;
  if (gUsed == gCapture->size()) gCapture->emplace_back();
  captured_draw& d = (*gCapture)[gUsed++];
  d.node = &node;
  d.held = node.weak_from_this();
  d.state.clear();
  d.boxed = false;
  // A cache compares its draws with its last refresh's, the screen pass with the last drawn frame's.
  push(d.state, node.projectionMat4);
  if (node.viewMat4) push(d.state, *node.viewMat4);
  if (const auto* q = dynamic_cast<const quad*>(&node)) {
    // Only a cache redraws part of its target; the screen pass has no use for the box.
    if (std::optional<ndc_rect> box = gCapture == &gScreen ? std::nullopt : ndcRectInFront(*q)) {
      d.box = *box;
      d.boxed = true;
    }
    push(d.state, q->quadModelMat4);
    d.state.push_back(static_cast<float>(q->texture_id));
    // In two halves: a float holds every whole number only up to 2^24.
    const uint32_t generation = textureGeneration(q->texture_id);
    d.state.push_back(static_cast<float>(generation & 0xFFFF));
    d.state.push_back(static_cast<float>(generation >> 16));
  }
  d.state.push_back(static_cast<float>(node.absolutealpha()));
  d.state.push_back(node.blend ? 1.0f : 0.0f);
  d.state.push_back(node.drawBackside ? 1.0f : 0.0f);
  node.appendDrawInputs(d.state);
}

std::optional<ndc_rect> changedArea(const std::vector<captured_draw>& last, const std::vector<captured_draw>& now) {
  if (last.size() != now.size()) return std::nullopt;
  constexpr double kFar = std::numeric_limits<double>::max();
  ndc_rect area{kFar, -kFar, kFar, -kFar, true};  // empty until a draw differs
  auto take = [&area](const ndc_rect& r) {
    area.left = std::min(area.left, r.left);
    area.right = std::max(area.right, r.right);
    area.bottom = std::min(area.bottom, r.bottom);
    area.top = std::max(area.top, r.top);
  };
  for (size_t i = 0; i < now.size(); ++i) {
    if (last[i].node != now[i].node) return std::nullopt;
    if (last[i].state == now[i].state) continue;
    if (!last[i].boxed || !now[i].boxed) return std::nullopt;
    take(last[i].box);
    take(now[i].box);
  }
  return area;
}

namespace {

bool project(const quad& node, ndc_rect& rect) {
  // clip = P x V x Q x (x, y, 0, 1) for the unit square's corners.
  auto mul = [](const Mat4& a, const double v[4], double out[4]) {
    for (int r = 0; r < 4; ++r)
      out[r] = a.cols[0][r] * v[0] + a.cols[1][r] * v[1] + a.cols[2][r] * v[2] + a.cols[3][r] * v[3];
  };
  if (!node.viewMat4) return false;
  double xs[4], ys[4];
  const double corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  for (int i = 0; i < 4; ++i) {
    const double v[4] = {corners[i][0], corners[i][1], 0, 1};
    double a[4], b[4], c[4];
    mul(node.quadModelMat4, v, a);
    mul(*node.viewMat4, a, b);
    mul(node.projectionMat4, b, c);
    if (!(c[3] > 0)) return false;  // behind the eye: no rectangle to speak of
    xs[i] = c[0] / c[3];
    ys[i] = c[1] / c[3];
  }
  const double eps = 1e-6;
  // Culling drops front faces, counter-clockwise on screen: the strip's first triangle.
  rect.frontCulled = (xs[1] - xs[0]) * (ys[3] - ys[0]) - (ys[1] - ys[0]) * (xs[3] - xs[0]) > 0;
  rect.axisAligned = std::fabs(xs[0] - xs[3]) < eps && std::fabs(xs[1] - xs[2]) < eps &&
                     std::fabs(ys[0] - ys[1]) < eps && std::fabs(ys[2] - ys[3]) < eps;
  rect.left = std::min(std::min(xs[0], xs[1]), std::min(xs[2], xs[3]));
  rect.right = std::max(std::max(xs[0], xs[1]), std::max(xs[2], xs[3]));
  rect.bottom = std::min(std::min(ys[0], ys[1]), std::min(ys[2], ys[3]));
  rect.top = std::max(std::max(ys[0], ys[1]), std::max(ys[2], ys[3]));
  return true;
}

}  // namespace

ndc_rect ndcRect(const quad& node) {
  ndc_rect rect;
  project(node, rect);
  return rect;
}

std::optional<ndc_rect> ndcRectInFront(const quad& node) {
  ndc_rect rect;
  if (!project(node, rect)) return std::nullopt;
  if (std::isnan(rect.left) || std::isnan(rect.right) || std::isnan(rect.bottom) || std::isnan(rect.top))
    return std::nullopt;
  return rect;
}

counters& stats() { return gCounters; }

namespace {
bool gCountArea = false;
const object* gDrawing = nullptr;
}  // namespace

void countArea(bool on) { gCountArea = on; }

drawing_node::drawing_node(const object& node) : previous_(gDrawing) { gDrawing = &node; }
drawing_node::~drawing_node() { gDrawing = previous_; }

void drawIssued(fill kind, double share) {
  if (!gCountArea) return;
  const auto* q = dynamic_cast<const quad*>(gDrawing);
  if (!q) {
    ++gCounters.unmeasuredDraws;
    return;
  }
  const ndc_rect r = ndcRect(*q);
  if (r.frontCulled && !q->drawBackside) return;  // culled: no pixel
  // The part of the viewport that the draw may touch: all of it, or the scissor box's part.
  ndc_rect open{-1, 1, -1, 1, true};
  if (glIsEnabled(GL_SCISSOR_TEST)) {
    GLint viewport[4] = {0, 0, 1, 1}, box[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetIntegerv(GL_SCISSOR_BOX, box);
    const double vw = std::max(1, viewport[2]), vh = std::max(1, viewport[3]);
    open.left = std::max(-1.0, (box[0] - viewport[0]) / vw * 2 - 1);
    open.right = std::min(1.0, (box[0] + box[2] - viewport[0]) / vw * 2 - 1);
    open.bottom = std::max(-1.0, (box[1] - viewport[1]) / vh * 2 - 1);
    open.top = std::min(1.0, (box[1] + box[3] - viewport[1]) / vh * 2 - 1);
  }
  const double w = std::min(r.right, open.right) - std::max(r.left, open.left);
  const double h = std::min(r.top, open.top) - std::max(r.bottom, open.bottom);
  if (!(w > 0 && h > 0)) return;
  const double layers = w * h / 4 * std::clamp(share, 0.0, 1.0);
  GLint target = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
  if (target != 0) {
    gCounters.textureLayers += layers;
    return;
  }
  const bool blended = glIsEnabled(GL_BLEND), textured = kind == fill::textured;
  gCounters.screenLayers += layers;
  if (blended) gCounters.screenBlendedLayers += layers;
  if (textured) gCounters.screenTexturedLayers += layers;
  if (textured && blended) gCounters.screenTexturedBlendedLayers += layers;
}

}  // namespace zt::draw_path
