#include "framework/adkit/mask_canvas.h"

#include <GLES2/gl2.h>

#include "framework/core/globals.h"
#include "framework/draw/fbo_object.h"
#include "framework/draw/image_ref.h"
#include "platform/numbers.h"

namespace zt::adkit {

std::shared_ptr<mask_canvas> mask_canvas::create(const std::string& identifier, double width, double height) {
  return std::make_shared<mask_canvas>(identifier, width, height);
}

mask_canvas::mask_canvas(const std::string& identifier, double width, double height)
    // Kept outside the tree, so only fill() and refresh() ever draw into it.
    : fbo_(fbo_object::create(identifier, width, height)) {}

mask_canvas::~mask_canvas() { release(); }

void mask_canvas::keepContents() {
  if (keepsContents_) return;
  keepsContents_ = true;
  fbo_object* fbo = fbo_.get();
  // The usual enable step without the clear. The disable step is kept: it puts back what
  // this one remembers (framebuffer, viewport, both screen globals).
  fbo_->enableFbo = [fbo] {
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &fbo->previousFrameBuffer);
    glGetIntegerv(GL_VIEWPORT, fbo->previousViewport.data());
    fbo->previousViewportSaved = true;
    fbo->previousScreenWidth = screenWidth;
    fbo->previousScreenHeight = screenHeight;
    screenWidth = fbo->width();
    screenHeight = fbo->height();
    glViewport(0, 0, numbers::clampedInt(fbo->width()), numbers::clampedInt(fbo->height()));
    glBindFramebuffer(GL_FRAMEBUFFER, fbo->framebuffer);
    checkGlError("mask canvas enable");
  };
}

void mask_canvas::fill(const std::vector<std::shared_ptr<object>>& nodes) {
  if (!fbo_->framebuffer) return;
  for (const auto& node : nodes) fbo_->add(node);
  fbo_->updateFbo();
  // Dropped with the list: the fill is drawn once only.
  fbo_->objectContainer->takeChildren();
}

image_ref& mask_canvas::stamp(const quad& brush) {
  if (used_ == pool_.size()) pool_.push_back(nullptr);
  std::shared_ptr<image_ref>& slot = pool_[used_++];
  // A copy of another brush (or of a brush since resized) is made again; steady painting
  // with one brush reuses every copy.
  if (!slot || slot->texture_id != brush.texture_id || slot->size.width != brush.size.width ||
      slot->size.height != brush.size.height)
    slot = image_ref::create(brush);
  slot->position = vec3{0, 0, 0};
  slot->rotate = vec3{0, 0, 0};
  slot->scale = vec3{1, 1, 1};
  slot->alpha = 1;
  slot->visible = true;
  slot->blackness = 1;
  return *slot;
}

void mask_canvas::refresh() {
  if (!used_) return;
  const size_t count = used_;
  used_ = 0;
  if (!fbo_->framebuffer) return;
  for (size_t i = 0; i < count; ++i) fbo_->add(pool_[i]);
  fbo_->updateFbo();
  // Last to first, so that each leaves the end of the list and the list keeps its room.
  for (size_t i = count; i > 0; --i) pool_[i - 1]->detach();
}

GLuint mask_canvas::texture() const { return fbo_->texture_id; }

texture_source mask_canvas::textureSource() const { return textureOf(fbo_); }

double mask_canvas::width() const { return fbo_->size.width; }
double mask_canvas::height() const { return fbo_->size.height; }

void mask_canvas::release() {
  if (!fbo_) return;
  fbo_->objectContainer->takeChildren();
  fbo_->unload();
  pool_.clear();
  used_ = 0;
}

}  // namespace zt::adkit
