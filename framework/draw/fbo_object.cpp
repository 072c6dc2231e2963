#include "framework/draw/fbo_object.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "framework/core/gl_state.h"
#include "framework/core/globals.h"
#include "framework/core/log.h"
#include "framework/core/scene.h"
#include "framework/draw/picture.h"
#include "platform/numbers.h"

namespace zt {
namespace {

// Built when the component is first used in a GL context.
const picture_program& program() {
  static ProgramSlot<picture_program> slot(
      [] { return buildPictureProgram("fbo_object", "fbo.vert", "fbo.frag", {}); });
  return slot.get();
}

}  // namespace

void installFbodraw(object& node) {
  object* self = &node;
  node.fbodraw = [self](double dtMs) {
    if (self->fbostep) self->fbostep(dtMs);
    const size_t count = self->children.size();
    for (size_t i = 0; i < count && i < self->children.size(); ++i) {
      std::shared_ptr<object> child = self->children[i];
      if (child->fbodraw) child->fbodraw(dtMs);
    }
  };
}

fbo_object::fbo_object(const std::string& ident, double w, double h) : quad(ident + " (fbo)") {
  glProgram = &program().record;
  checkGlError("fbo_object 1");
  if (w < 0) w = screenWidth;
  if (h < 0) h = screenHeight;
  // A size no int holds (NaN passes the tests above) is taken as 0: the node is then
  // without a framebuffer, as with any size GL refuses, and its size stays a number.
  const std::optional<int> widthPx = numbers::checkedInt(w), heightPx = numbers::checkedInt(h);
  if (!widthPx || !heightPx) {
    log("ERROR: fbo_object size refused: ", w, "x", h, " ", identifier);
    if (!widthPx) w = 0;
    if (!heightPx) h = 0;
  }
  if (auto made =
          effect_helper2::createFramebufferAndTexture(widthPx.value_or(0), heightPx.value_or(0), false, identifier)) {
    framebuffer = std::move(made->framebuffer);
    texture_ = std::move(made->texture);
    texture_id = texture_;
  }
  checkGlError("fbo_object 2");
  size = size2{w, h};
  dobypassFbo = false;
  updateInterval = 0;
  lastUpdated = 0;
  const CameraRecord& screenCamera = *scene::instance().camera;
  fboCamera = scene::createProjectionAndView(w, h, screenCamera.near, screenCamera.far);
  objectContainer = object::create("fbo object container");
  object_base::add(objectContainer);
  objectContainer->setCamera(fboCamera);
  installFbodraw(*objectContainer);

  step = [this](double dtMs) {
    objectContainer->fbodraw(dtMs);
    if (host::nowMs() - lastUpdated >= updateInterval)
      scene::instance().addFboUpdate(std::static_pointer_cast<object>(shared_from_this()));
  };

  enableFbo = bind_target{this};
  disableFbo = unbind_target{this};
  drawsOnlyItself = true;

  preDraw = [this](double) {
    checkGlError("fbo_object predraw");
    const picture_program& p = program();
    if (!p.record.program || !texture_id) return;
    gl_state::useProgram(p.record.program);
    checkGlError("fbo_object program select");
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_id);
    checkGlError("fbo_object bind texture");
    glUniform1i(p.texture, 0);
    const double a = absolutealpha();
    // The texture is RGB: at full alpha blending gives the texel itself.
    if (a == 1 && draw_path::enabled()) {
      gl_state::setEnabled(GL_BLEND, false);
      ++draw_path::stats().opaqueUnblended;
    }
    glUniform1f(p.alpha, static_cast<float>(a));
    glUniformMatrix4fv(p.projection, 1, GL_FALSE, projectionMat4.data());
    glUniformMatrix4fv(p.view, 1, GL_FALSE, viewMat4->data());
    glUniformMatrix4fv(p.model, 1, GL_FALSE, quadModelMat4.data());
    effect_helper2::drawQuad(p.record);
  };

  unload = [this] {
    lastKnown_ = false;
    if (!texture_) return;
    texture_.reset();
    texture_id = 0;
    checkGlError("fbo_object texture");
    framebuffer.reset();
    checkGlError("fbo_object fbo texture");
  };
}

void fbo_object::bind_target::operator()() const {
  fbo_object& f = *self;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &f.previousFrameBuffer);
  glGetIntegerv(GL_VIEWPORT, f.previousViewport.data());
  f.previousViewportSaved = true;
  checkGlError("fbo_object enable");
  f.previousScreenWidth = screenWidth;
  f.previousScreenHeight = screenHeight;
  screenWidth = f.width();
  screenHeight = f.height();
  glViewport(0, 0, numbers::clampedInt(f.width()), numbers::clampedInt(f.height()));  // the size may be a feed's
  checkGlError("fbo_object viewport");
  glBindFramebuffer(GL_FRAMEBUFFER, f.framebuffer);
  checkGlError("fbo_object bind framebuffer");
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void fbo_object::unbind_target::operator()() const {
  fbo_object& f = *self;
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(f.previousFrameBuffer));
  screenWidth = f.previousScreenWidth;
  screenHeight = f.previousScreenHeight;
  if (f.previousViewportSaved) {
    glViewport(f.previousViewport[0], f.previousViewport[1], f.previousViewport[2], f.previousViewport[3]);
    f.previousViewportSaved = false;
  } else {
    glViewport(static_cast<GLint>(layoutOffset.x), static_cast<GLint>(layoutOffset.y),
               static_cast<GLsizei>(layoutWidth), static_cast<GLsizei>(layoutHeight));
  }
}

bool fbo_object::drawsOpaque() const {
  return visible && !dobypassFbo && texture_id && framebuffer && absolutealpha() == 1;
}

void fbo_object::addContent(const std::shared_ptr<object>& child, int index) {
  if (!child) return;
  objectContainer->add(child, index);
  child->fboparent = std::static_pointer_cast<fbo_object>(shared_from_this());
  installFbodraw(*child);
}

void fbo_object::draw(double drawAlpha) {
  stepSelf();
  // Unlike other nodes, matrices are brought up to date before the visibility test.
  update();
  if (postUpdate) postUpdate();
  if (!visible) return;
  if (dobypassFbo)
    objectContainer->draw(drawAlpha);
  else if (preDraw)
    runPreDraw(drawAlpha);
  if (postDraw) runPostDraw(drawAlpha);
}

void fbo_object::updateFbo() {
  if (dobypassFbo) return;
  if (fboUpdatesDisabled && !overrideFboUpdateDisable) return;
  // Without a framebuffer, enableFbo would bind the screen and clear it.
  if (!framebuffer) return;
  // Asked by the content while this refresh draws it: the refresh under way shows the
  // change, and a nested one would overwrite the bindings this one puts back.
  if (refreshing_) return;
  update();
  draw_path::screenTouched();  // the refresh may switch the target in the middle of a frame
  refreshing_ = true;
  const bool builtIn = enableFbo.target<bind_target>() && disableFbo.target<unbind_target>();
  bool bound = false;
  const double screenW = screenWidth, screenH = screenHeight;
  // The content is stepped and its draws recorded in the node's frame, as a refresh lays it out.
  auto bindAndDraw = [&] {
    screenWidth = screenW;
    screenHeight = screenH;
    enableFbo();
    bound = true;
    draw_path::drawCaptured(draws_);
  };
  if (!draw_path::enabled() || !builtIn || !draw_path::beginCapture(draws_, bindAndDraw)) {
    refreshAsUsual();
    return;
  }
  screenWidth = width();
  screenHeight = height();
  objectContainer->draw(1);
  const bool complete = draw_path::endCapture();
  if (complete) {
    screenWidth = screenW;
    screenHeight = screenH;
    // A new GL context holds none of the old texture's pixels.
    const bool known = lastKnown_ && drawnInContext_ == gl_state::contextGeneration();
    const std::optional<draw_path::ndc_rect> area = known ? draw_path::changedArea(lastDraws_, draws_) : std::nullopt;
    const std::optional<std::array<int, 4>> box = area ? scissorBox(*area) : std::nullopt;
    if (area && !box) {
      ++draw_path::stats().refreshesUnchanged;
      ++unchangedCount_;
    } else {
      // Only where draws changed: the rest of the texture already holds what they draw.
      const bool partial = box && (*box)[2] * (*box)[3] < numbers::clampedInt(width()) * numbers::clampedInt(height());
      if (partial) {
        glEnable(GL_SCISSOR_TEST);
        glScissor((*box)[0], (*box)[1], (*box)[2], (*box)[3]);
      }
      bindAndDraw();
      if (partial) {
        glDisable(GL_SCISSOR_TEST);
        ++draw_path::stats().refreshesPartial;
        ++partialCount_;
      }
      disableFbo();
      drawn();
    }
    std::swap(lastDraws_, draws_);
    lastKnown_ = true;
  } else {
    if (bound) disableFbo();
    drawn();
    lastKnown_ = false;
  }
  refreshing_ = false;
  lastUpdated = host::nowMs();
}

std::optional<std::array<int, 4>> fbo_object::scissorBox(const draw_path::ndc_rect& area) const {
  if (!(area.left < area.right && area.bottom < area.top)) return std::nullopt;
  // A box wholly beyond one edge would be held to a line on it, which holds no pixel's centre.
  if (area.right <= -1 || area.left >= 1 || area.top <= -1 || area.bottom >= 1) return std::nullopt;
  const int w = numbers::clampedInt(width()), h = numbers::clampedInt(height());
  // In pixels of the target, held to it before any conversion (a box may reach far beyond).
  auto pixels = [](double ndc, int extent) { return (std::clamp(ndc, -1.0, 1.0) + 1) / 2 * extent; };
  // A pixel's margin: the driver's transform may round an edge the other way.
  const int left = std::max(0, static_cast<int>(std::floor(pixels(area.left, w))) - 1);
  const int right = std::min(w, static_cast<int>(std::ceil(pixels(area.right, w))) + 1);
  const int bottom = std::max(0, static_cast<int>(std::floor(pixels(area.bottom, h))) - 1);
  const int top = std::min(h, static_cast<int>(std::ceil(pixels(area.top, h))) + 1);
  if (left >= right || bottom >= top) return std::nullopt;
  return std::array<int, 4>{left, bottom, right - left, top - bottom};
}

void fbo_object::refreshAsUsual() {
  // What was recorded before this switch of target draws first; then this refresh draws its
  // own content for real while the recording waits.
  draw_path::captureSpoiled();
  draw_path::capture_pause pause;
  enableFbo();
  objectContainer->draw(1);
  disableFbo();
  drawn();
  lastKnown_ = false;
  refreshing_ = false;
  lastUpdated = host::nowMs();
}

void fbo_object::drawn() {
  drawnInContext_ = gl_state::contextGeneration();
  ++draw_path::stats().refreshesDrawn;
  ++drawnCount_;
  draw_path::textureChanged(texture_id);
}

void fbo_object::bypassFbo(bool on) {
  if (on) {
    std::shared_ptr<const CameraRecord> around;
    for (const object_base* n = parent; n && !around; n = n->parent) around = n->camera;
    if (!around) around = scene::instance().camera;
    objectContainer->setCamera(around);
    objectContainer->parent = this;
  } else {
    objectContainer->setCamera(fboCamera);
  }
  if (on != dobypassFbo) lastKnown_ = false;  // the live drawing left the texture behind
  dobypassFbo = on;
}

template <typename F>
void fbo_object::withContainerParent(F&& fn) {
  object* saved = objectContainer->parent;
  objectContainer->parent = this;
  fn();
  objectContainer->parent = saved;
}

void fbo_object::press(double x, double y) {
  if (!active) return;
  if (relativePress) relativePress(x - screenWidth / 2 - absolutex(), y - screenHeight / 2 - absolutey());
  if (absolutePress) absolutePress(x, y);
  withContainerParent([&] { forChildrenReverse([&](object& c) { c.press(x, y); }); });
}

void fbo_object::drag(double x, double y) {
  if (!active) return;
  if (relativeDrag) relativeDrag(x - screenWidth / 2 - absolutex(), y - screenHeight / 2 - absolutey());
  if (absoluteDrag) absoluteDrag(x, y);
  withContainerParent([&] { forChildrenReverse([&](object& c) { c.drag(x, y); }); });
}

void fbo_object::release(double x, double y) {
  if (!active) return;
  if (relativeRelease) relativeRelease(x - screenWidth / 2 - absolutex(), y - screenHeight / 2 - absolutey());
  if (absoluteRelease) absoluteRelease(x, y);
  withContainerParent([&] { forChildrenReverse([&](object& c) { c.release(x, y); }); });
}

}  // namespace zt
