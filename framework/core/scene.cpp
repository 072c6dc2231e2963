#include "framework/core/scene.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cassert>
#include <cmath>

#include "framework/core/draw_path.h"
#include "framework/core/frame_time.h"
#include "framework/core/gl_state.h"
#include "framework/core/globals.h"
#include "framework/core/log.h"
#include "framework/core/main.h"

// A check of the frame's invariants in debug builds: fatal, with `forgot` in the message.
#define ZT_FRAME_CHECK(condition, forgot) assert((condition) && (forgot))

namespace zt {
namespace {

std::unique_ptr<scene>& instanceSlot() {
  static std::unique_ptr<scene> slot;
  return slot;
}

void setViewportToDrawnArea() {
  glViewport(static_cast<GLint>(layoutOffset.x), static_cast<GLint>(layoutOffset.y), static_cast<GLsizei>(layoutWidth),
             static_cast<GLsizei>(layoutHeight));
}

}  // namespace

scene& scene::instance() {
  auto& slot = instanceSlot();
  if (!slot) slot.reset(new scene());
  return *slot;
}

void scene::destroyInstance() {
  // Take the director out of its slot first: nodes released below may ask for it.
  std::unique_ptr<scene> dying = std::move(instanceSlot());
  if (!dying) return;
  dying->anim_.stop();
  dying->fboQueue_.clear();
  dying->removalQueue_.clear();
  dying->other_.reset();
  dying->scenestack.clear();
}

scene::scene() : camera(createProjectionAndView(screenWidth, screenHeight, 3, 100)) {
  draw_path::redrawScreen();  // the last director's picture is not this one's
}

std::shared_ptr<CameraRecord> scene::createProjectionAndView(double width, double height, double near, double far) {
  auto c = std::make_shared<CameraRecord>();
  c->near = near;
  c->far = far;
  c->width = width;
  c->height = height;
  c->projectionMatrix = matrix2::createProjection(1, height / width, near, far);
  c->viewMatrix = matrix2::identity();
  matrix2::translate(c->viewMatrix, 0, 0, -(far - near) / 2);
  c->translateScale = ((far - near) / 2) / near;
  mat4::set(c->projectionMat4, c->projectionMatrix.cols);
  mat4::set(c->viewMat4, c->viewMatrix.cols);
  return c;
}

// ---- Scene stack -------------------------------------------------------------------------

// Pushes `node` and, when a scene was open, fades it in over that one; the fade's end runs
// `done`. Returns the previous scene (nullptr when `node` is the first).
std::shared_ptr<object> scene::pushFadingIn(const char* operation, std::shared_ptr<object> node,
                                            std::function<void()> done) {
  log("scene:", operation, "(", node->identifier, " ", static_cast<const void*>(node.get()),
      " - children: ", node->children.size());
  requestRepaint();
  std::shared_ptr<object> previous = scenestack.empty() ? nullptr : scenestack.back();
  scenestack.push_back(node);
  if (!previous) return nullptr;
  node->alpha = 0;
  anim_.animate(
      *node, {.to = {{node->alpha, 1}}, .time = kSwitchTimeMs, .ease = ease::outQuad, .onComplete = std::move(done)});
  other_ = previous;
  return previous;
}

void scene::openScene(std::shared_ptr<object> node) {
  if (!node) return;
  if (auto previous = pushFadingIn("openScene", std::move(node), [this] { switchDone(); })) previous->active = false;
}

void scene::switchDone() {
  log("scene:switchDone()");
  if (other_) other_->scenedefocus();
  if (!scenestack.empty()) scenestack.back()->active = true;
  other_.reset();
  requestRepaint();
  printTextures();
}

// As openScene, but the previous scene stays active and leaves the stack when the fade ends.
void scene::replaceScene(std::shared_ptr<object> node) {
  if (!node) return;
  pushFadingIn("replaceScene", std::move(node), [this] {
    if (scenestack.size() >= 2) scenestack.erase(scenestack.end() - 2);
    log("replace previous scene: ", scenestack.size());
    switchDone();
  });
}

void scene::closeScene() {
  log("closescene");
  if (scenestack.empty()) return;
  if (scenestack.size() == 1) {
    anim_.stop();
    auto scenes = std::move(scenestack);
    scenestack.clear();
    other_.reset();
    scenes.clear();  // each destroyed node runs its unload
    printTextures();
    host::platform().app->quit();
    return;
  }
  std::shared_ptr<object> closing = scenestack.back();
  object& below = *scenestack[scenestack.size() - 2];
  below.alpha = 1;
  closing->active = false;
  closing->printObjectTree();
  anim_.animate(*closing,
                {.to = {{closing->alpha, 0}}, .time = kSwitchTimeMs, .ease = ease::outQuad, .onComplete = [this] {
                   std::shared_ptr<object> closed = other_;
                   if (closed) closed->removeSelf();
                   log("remove previous scene: ", scenestack.size());
                   switchDone();
                   if (!scenestack.empty()) scenestack.back()->scenefocus();
                 }});
  scenestack.pop_back();
  other_ = closing;
  requestRepaint();
}

// ---- Frame ----------------------------------------------------------------------------

void scene::draw() {
  checkFrameStart();
  gl_state::invalidate();
  setViewportToDrawnArea();
  anim_.step();
  // The screen pass clears the screen when it first draws, and not at all in a frame at
  // rest, so the surface keeps the picture it shows.
  const bool plain = !draw_path::enabled();
  if (plain) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }

  // Queued refreshes run together before the scenes, between two full clears.
  // The pass covers the entries queued before it; those queued during it are dropped with
  // the queue (a node that refreshes on a schedule queues itself again).
  fboPass_.swap(fboQueue_);
  for (auto& node : fboPass_) node->updateFbo();
  fboPass_.clear();
  fboQueue_.clear();
  draw_path::screenCleared();
  if (!draw_path::beginScreen()) {
    if (!plain) glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }

  std::shared_ptr<object> other = other_;  // a fade may end inside the draws below
  std::shared_ptr<object> current = scenestack.empty() ? nullptr : scenestack.back();
  if (other && other->alpha == 1) other->draw();
  if (current) current->draw();
  if (other && other->alpha != 1) other->draw();
  draw_path::endScreen();

  runRemovals();
  checkFrameEnd();
}

// ---- Frame checks (debug builds) ---------------------------------------------------------

// Each check names what the caller probably forgot. Release builds (NDEBUG) compile the
// bodies away; the checks read state and allocate nothing unless one fails.
void scene::checkFrameStart() {
#ifndef NDEBUG
  ZT_FRAME_CHECK(!inFrame_,
                 "scene::draw ran inside a frame, or the previous frame ended early: does a hook draw "
                 "the director, or did a hook throw?");
  inFrame_ = true;
  ZT_FRAME_CHECK(glGetError() == GL_NO_ERROR,
                 "a GL error is pending before the frame: a GL call between frames "
                 "failed unchecked (wrap it in checkGlError to name it)");
#endif
}

void scene::checkFrameEnd() {
#ifndef NDEBUG
  ZT_FRAME_CHECK(removalQueue_.empty(), "removals are left after the removal pass");
  for (const object* root : {other_.get(), currentScene()}) {
    if (!root) continue;
    const object* offender = nullptr;
    if (const char* fault = root->linkFault(&offender)) {
      log("ERROR: broken tree under ", root->identifier, " at ", offender ? offender->identifier : "an empty pointer",
          ": ", fault);
      ZT_FRAME_CHECK(false, "a broken tree link (the log line names the node and the likely cause)");
    }
  }
  inFrame_ = false;
#endif
}

void scene::runRemovals() {
  // Removals queued by an unload hook during the pass are carried out in the same pass,
  // so a node removed from inside another's unload never stays in the tree.
  for (int round = 0; !removalQueue_.empty(); ++round) {
    if (round == 64) {
      log("ERROR: removal queue still not empty after 64 rounds; ", removalQueue_.size(), " left for next frame");
      ZT_FRAME_CHECK(false, "an unload hook queues a removal every time it runs (does it remove a node it creates?)");
      return;
    }
    removalPass_.swap(removalQueue_);
    for (auto& node : removalPass_) {
      if (!node->removalQueued_) continue;  // queued twice: unloaded once
      node->unloadtree();
      node->removalQueued_ = false;
      node->detach();  // by its owner, so a camera root leaves its list too
    }
    removalPass_.clear();  // releasing the last holder destroys the node here
  }
}

void scene::addFboUpdate(std::shared_ptr<object> node) {
  if (node) fboQueue_.push_back(std::move(node));
}

void scene::removeObject(std::shared_ptr<object> node) {
  if (!node || node->removalQueued_) return;
  node->removalQueued_ = true;
  removalQueue_.push_back(std::move(node));
}

// ---- Textures ---------------------------------------------------------------------------

unsigned scene::createTexture(const host::Bitmap& bitmap, std::string identifier) {
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  host::platform().bitmaps->upload(bitmap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  registerTexture(name, std::move(identifier));
  return name;
}

void scene::deleteTexture(unsigned name) {
  if (name == 0) return;
  const GLuint texture = name;
  glDeleteTextures(1, &texture);
  unregisterTexture(name);
}

void scene::registerTexture(unsigned name, std::string identifier) {
  textures_[name] = std::move(identifier);
  highestTexture_ = std::max(highestTexture_, name);
  if (name >= generations_.size()) generations_.resize(name + 1, 0);
  ++generations_[name];
  draw_path::textureChanged(name);
}

void scene::unregisterTexture(unsigned name) {
  draw_path::textureChanged(name);
  textures_.erase(name);
  if (name < generations_.size()) ++generations_[name];
}

void scene::printTextures() const {
  std::vector<const std::string*> live;
  for (unsigned name = 1; name <= 10 * highestTexture_; ++name) {
    if (!glIsTexture(name)) continue;
    auto it = textures_.find(name);
    if (it != textures_.end()) live.push_back(&it->second);
  }
  log("textures: ", live.size(), " ", highestTexture_);
  for (const std::string* identifier : live) logLine(*identifier);
}

// ---- Input ------------------------------------------------------------------------------

void scene::stealPointers(object& node) {
  log("stealPointers ", node.identifier);
  stealer_ = std::static_pointer_cast<object>(node.weak_from_this().lock());
  if (auto s = current()) s->resetpress();
}

object* scene::getpointerStealer() const { return stealer_.lock().get(); }

void scene::touch(const std::vector<TouchPoint>& events, host::TouchType type) {
  const double now = host::nowMs();
  // Ease the smoothed swipe direction toward the target direction.
  const double dt = std::min(now - lastTouchMs_, 100.0);
  auto ease = [dt](double& smoothed, double targetValue) {
    const double distance = std::fabs(targetValue - smoothed);
    const double stepSize = (dt / 60) * distance;
    if (stepSize < 0.01 || stepSize >= distance)
      smoothed = targetValue;
    else
      smoothed += targetValue > smoothed ? stepSize : -stepSize;
  };
  ease(smoothed_.x, target_.x);
  ease(smoothed_.y, target_.y);

  std::shared_ptr<object> target = stealer_.lock();
  if (!target && !scenestack.empty()) target = scenestack.back();
  // An event without points carries nothing to dispatch.
  if (target && events.size() == 1) pointer(events[0], type, *target);
  if (target && events.size() >= 2) pinch(events[0], events[1], type, *target);

  lastTouchMs_ = now;
  requestRepaint();
}

namespace {
screen_point toLogical(const TouchPoint& p) {
  return {(p.x - layoutOffset.x) * layoutScale.x, (p.y - layoutOffset.y) * layoutScale.y};
}
}  // namespace

void scene::pointer(const TouchPoint& point, host::TouchType type, object& target) {
  const double now = host::nowMs();
  const screen_point p = toLogical(point);
  switch (type) {
    case host::kTouchPress:
      lastPressOrMoveMs_ = now;
      lastPosition_ = p;
      smoothed_ = target_ = {0, 0};
      target.press(p.x, p.y);
      target.drag(p.x, p.y);
      break;
    case host::kTouchMove: {
      const double f = std::max(now - lastPressOrMoveMs_, kFrameMs) / kFrameMs;
      target_ = {(p.x - lastPosition_.x) / f, (p.y - lastPosition_.y) / f};
      auto follow = [](double& smoothed, double targetValue) {
        const bool sameSign = smoothed != 0 && targetValue != 0 && ((smoothed > 0) == (targetValue > 0));
        if (sameSign)
          smoothed = std::fabs(targetValue) > std::fabs(smoothed) ? targetValue : smoothed;
        else
          smoothed = targetValue;
      };
      follow(smoothed_.x, target_.x);
      follow(smoothed_.y, target_.y);
      lastPosition_ = p;
      target.drag(p.x, p.y);
      lastPressOrMoveMs_ = now;
      break;
    }
    case host::kTouchRelease: {
      const double xmax = screenWidth * 0.08, ymax = screenHeight * 0.07;
      const swipe_vector vector{std::clamp(smoothed_.x / xmax, -1.0, 1.0), std::clamp(smoothed_.y / ymax, -1.0, 1.0)};
      if (target.swipe(vector))
        target.resetpress();
      else
        target.release(p.x, p.y);
      stealer_.reset();
      break;
    }
    default:
      // A press the host interrupted (focus lost, window minimised): no swipe and no
      // release, so nothing is clicked; the pressed widgets let go; the stealer stays.
      target.resetpress();
      break;
  }
}

void scene::pinch(const TouchPoint& first, const TouchPoint& second, host::TouchType type, object& target) {
  const double dx = second.x - first.x, dy = second.y - first.y;
  const double distance = std::sqrt(dx * dx + dy * dy);
  const double angle = std::atan2(dy, dx);
  const screen_point centre = toLogical({first.x + dx / 2, first.y + dy / 2});
  switch (type) {
    case host::kTouchPress:
      target.pinchpress(centre.x, centre.y, distance, angle);
      target.pinchdrag(centre.x, centre.y, distance, angle);
      break;
    case host::kTouchMove: target.pinchdrag(centre.x, centre.y, distance, angle); break;
    default: target.pinchrelease(centre.x, centre.y, distance, angle); break;
  }
}

// Each holds the scene while it runs: a back at the top may close the last scene.
void scene::back() {
  if (auto s = current()) s->back();
}
void scene::keydown(const KeyEvent& event) {
  if (auto s = current()) s->keydown(event);
}
void scene::pause() {
  if (auto s = current()) s->pause();
}
void scene::resume() {
  draw_path::redrawScreen();  // a surface given back may hold none of the picture
  if (auto s = current()) s->resume();
}

void scene::screenSizeChanged(int widthPx, int heightPx) {
  draw_path::redrawScreen();
  setViewportToDrawnArea();
  if (auto s = current()) s->screenSizeChanged(widthPx, heightPx);
}

}  // namespace zt
