/*
 * Steps, positions and draws the nodes of the scene tree. draw() works from parent to child: it
 * advances time and animation, rebuilds the model matrix if flagged, multiplies it onto the
 * parent's model-view, then runs the draw hooks around the children. Children read the parent's
 * model-view through pointers, so a parent has to be updated before them. owner_ is the node whose
 * list holds this one, while parent is the link for matrices, alpha and depth; setCamera clears
 * only the second.
 */
#include "framework/core/object.h"

#include <algorithm>

#include "framework/core/draw_path.h"
#include "framework/core/gl_state.h"
#include "framework/core/globals.h"
#include "framework/core/log.h"
#include "framework/core/quad.h"
#include "framework/core/scene.h"

namespace zt {

const MatrixTable object::identityMatrix = matrix2::identity();

// The hook runs ahead of the destructor, while the node is still whole. It covers this node alone;
// unloadtree() walks the subtree, children before their parent.
void node_deleter::operator()(object* node) const {
  node->unloadOnDestroy();
  delete node;
}

object::object(std::string identifierText, double width, double height)
    : object_base(std::move(identifierText)), lastdraw(host::nowMs()) {
  // A negative size means the current logical screen; 0 is kept as 0.
  size = size2{width >= 0 ? width : screenWidth, height >= 0 ? height : screenHeight};
  const auto& cam = scene::instance().camera;
  // Held because the matrix pointers below point into this record.
  cameraRecord_ = cam;
  translateScale = cam->translateScale;
  projectionMatrix = &cam->projectionMatrix;
  viewMatrix = &cam->viewMatrix;
  projectionMat4 = cam->projectionMat4;
  viewMat4 = &cam->viewMat4;
  modelMatrixChanged = true;
}

void object::unloadOnDestroy() {
  if (unload) unload();
}

void object::unloadtree() {
  forChildrenReverse([](object& c) { c.unloadtree(); });
  if (unload) unload();
}

void object::detach() {
  if (!owner_) return;
  auto& list = owner_->children;
  auto it =
      std::find_if(list.begin(), list.end(), [this](const std::shared_ptr<object>& c) { return c.get() == this; });
  std::shared_ptr<object> keep;  // the list may hold the last reference: destroy on return
  if (it != list.end()) {
    keep = std::move(*it);
    list.erase(it);
  }
  forgetOwner();
}

std::vector<std::shared_ptr<object>> object::takeChildren() {
  std::vector<std::shared_ptr<object>> taken = std::move(children);
  children.clear();
  for (auto& c : taken)
    if (c && c->owner_ == this) c->forgetOwner();
  return taken;
}

void object::forgetOwner() {
  owner_ = nullptr;
  parent = nullptr;
  // The owner's model-view may go with the owner.
  viewMatrix = &cameraRecord_->viewMatrix;
  viewMat4 = &cameraRecord_->viewMat4;
}

void object::removeSelf() {
  if (removeSelfReplacement) {
    auto replacement = removeSelfReplacement;  // it may clear itself
    replacement();
    return;
  }
  anim.stop();
  visible = false;
  auto self = std::static_pointer_cast<object>(weak_from_this().lock());
  if (!self) {
    log("removeSelf: ", identifier, " is not owned by a shared_ptr (made without make<>); it is only hidden");
    return;
  }
  scene::instance().removeObject(std::move(self));
}

void object::stepSelf() {
  if (debugdraw) log("DEBUG DRAW: ", identifier);
  const double now = host::nowMs();
  // Capped at 60 ms so that a long gap does not make step jump: after 5000 ms it receives 60.
  const double dt = std::min(now - lastdraw, 60.0);
  lastdraw = now;
  if (step) step(dt);
  anim.step();
}

void object::draw(double drawAlpha) {
  stepSelf();
  if (postStep) postStep();
  // Tested after the step hooks, so a hidden node still steps and can show itself, while its
  // children are neither stepped nor drawn.
  if (!visible) return;
  update();
  if (postUpdate) postUpdate();
  if (preDraw) runPreDraw(drawAlpha);
  if (reverseDrawOrder) {
    forChildrenReverse([drawAlpha](object& c) { c.draw(drawAlpha); });
  } else {
    // The GL driver's work between two siblings evicts them from the caches; fetching the
    // next sibling while this one draws hides that latency (measured in bench/).
    const size_t count = children.size();
    // A hook may change the list during the loop. Children appended now wait for the next pass,
    // the size test ends the loop after removals, and the shared_ptr copy keeps a child alive
    // while it draws.
    for (size_t i = 0; i < count && i < children.size(); ++i) {
      if (i + 1 < children.size()) prefetchNode(children[i + 1].get());
      std::shared_ptr<object> child = children[i];
      child->draw(drawAlpha);
    }
  }
  if (postDraw) runPostDraw(drawAlpha);
}

void object::runPostDraw(double drawAlpha) {
  // A hook the renderer cannot see into may draw: what was recorded goes first.
  if (draw_path::capturing()) draw_path::captureSpoiled();
  draw_path::screenTouched();
  const draw_path::drawing_node drawing(*this);
  postDraw(drawAlpha);
}

void object::runPreDraw(double drawAlpha) {
  const draw_path::drawing_node drawing(*this);
  if (!drawsOnlyItself || !draw_path::enabled()) {
    if (!preDrawDrawsNothing) {
      if (draw_path::capturing()) draw_path::captureSpoiled();
      draw_path::screenTouched();
    }
    preDraw(drawAlpha);
    return;
  }
  if (draw_path::capturing()) {
    draw_path::capture(*this);
    return;
  }
  // Premultiplied colour at alpha 0 adds nothing where it blends.
  if (blend && absolutealpha() == 0) {
    ++draw_path::stats().alphaZeroSkipped;
    return;
  }
  preDraw(drawAlpha);
  draw_path::screenTouched();
}

// Reads ahead as far as a quad's matrices, the part a drawable's preDraw uses; a prefetch
// past the end of a smaller node never faults.
void object::prefetchNode(const object* node) {
  const char* p = reinterpret_cast<const char*>(node);
  for (size_t offset = 0; offset < sizeof(quad); offset += 64) __builtin_prefetch(p + offset);
}

// Unlike in draw(), children come before the node's own preDraw, matrices are updated even when
// the node is hidden, and postStep is not run.
void object::drawreverse(double drawAlpha) {
  stepSelf();
  update();
  if (postUpdate) postUpdate();
  if (!visible) return;
  forChildrenReverse([drawAlpha](object& c) { c.drawreverse(drawAlpha); });
  if (preDraw) runPreDraw(drawAlpha);
  if (postDraw) runPostDraw(drawAlpha);
}

void object::update() {
  applyGlState();
  // Without a parent the view pointers stay on the camera record.
  if (parent) {
    viewMatrix = &parent->modelViewMatrix;
    viewMat4 = &parent->modelViewMat4;
  }
  if (modelMatrixChanged) updateModelMatrix();
  // A leaf skips the product; its modelViewMatrix keeps its earlier value.
  if (!children.empty()) {
    modelViewMatrix = *viewMatrix;
    matrix2::mul(modelViewMatrix, modelMatrix);
    mat4::set(modelViewMat4, modelViewMatrix.cols);
    viewMatrixChanged = false;
  }
}

void object::applyGlState() const {
  if (drawBackside) {
    gl_state::setEnabled(GL_CULL_FACE, false);
  } else {
    gl_state::setEnabled(GL_CULL_FACE, true);
    gl_state::cullFace(GL_FRONT);  // the quad matrix mirrors y: a node seen from behind is culled
  }
  gl_state::setEnabled(GL_DEPTH_TEST, false);
  if (!blend) {
    gl_state::setEnabled(GL_BLEND, false);
  } else {
    gl_state::setEnabled(GL_BLEND, true);
    gl_state::blendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  }
}

void object::buildModelMatrix() {
  // Each call multiplies on the right, so a point is scaled first, then rotated about x, y and z,
  // and moved last. Steps that would change nothing are skipped.
  modelMatrix = identityMatrix;
  const double px = position.x, py = position.y, pz = position.z;
  if (px != 0 || py != 0 || pz != 0) {
    // k is logical pixels per world unit: with screenWidth 480 and translateScale 1 it is 240, so
    // x = 120 moves by 0.5. The sign of y flips between the two.
    const double k = screenWidth / (translateScale * 2);
    matrix2::translate(modelMatrix, px / k, -py / k, pz / k);
  }
  if (rotate.z != 0) matrix2::rotateZ(modelMatrix, rotate.z);
  if (rotate.y != 0) matrix2::rotateY(modelMatrix, rotate.y);
  if (rotate.x != 0) matrix2::rotateX(modelMatrix, rotate.x);
  if (scale.x != 1 || scale.y != 1 || scale.z != 1) matrix2::scale(modelMatrix, scale.x, scale.y, scale.z);
  modelMatrixChanged = false;
  mat4::set(modelMat4, modelMatrix.cols);
}

void object::updateModelMatrix() { buildModelMatrix(); }

void object::setCamera(std::shared_ptr<const CameraRecord> cameraRecord) {
  camera = cameraRecord;
  // With no parent, update() leaves the view on this camera; owner_ is untouched, so the node
  // stays in its owner's list.
  parent = nullptr;
  updateCamera(camera);
}

void object::updateCamera(const std::shared_ptr<const CameraRecord>& cameraRecord) {
  if (!cameraRecord) return;
  cameraRecord_ = cameraRecord;
  translateScale = cameraRecord->translateScale;
  projectionMatrix = &cameraRecord->projectionMatrix;
  viewMatrix = &cameraRecord->viewMatrix;
  viewMat4 = &cameraRecord->viewMat4;
  // The translation depends on translateScale, so the model matrix has to be rebuilt.
  modelMatrixChanged = true;
  viewMatrixChanged = true;
  projectionMat4 = cameraRecord->projectionMat4;
  // Children take the camera's view only until their next update(), which points those with a
  // parent back at its model-view.
  forChildren([&](object& c) { c.updateCamera(cameraRecord); });
}

void object::resetpress() {
  // An inactive node also keeps the reset from its whole subtree.
  if (!active) return;
  forChildrenReverse([](object& c) { c.resetpress(); });
  // The pointer stealer itself is not reset, though its children were offered the reset above.
  if (scene::instance().getpointerStealer() != this) pointerReset();
}

bool object::hit(double x, double y) const {
  // Coordinates are measured from the node's centre, edges included: width 100 accepts x from -50
  // to 50.
  const double hw = width() / 2, hh = height() / 2;
  return !(x < -hw || x > hw || y < -hh || y > hh);
}

bool object::absolutehit(double x, double y) const { return hit(x - absolutex(), y - absolutey()); }

double object::absolutealpha() const {
  double a = alpha;
  for (const object* n = parent; n; n = n->parent) a *= n->alpha;
  return a;
}

int object::depth() const { return parent ? 1 + parent->depth() : 1; }

void object::printObjectTree(const std::string& indent) const {
  log(indent, visible ? "@" : "", active ? "!" : "", identifier, "    ", depth(), "    ", scale.x.get(), "x",
      scale.y.get(), "    ", position.x.get(), ",", position.y.get(), "    ", static_cast<const void*>(parent));
  const std::string childIndent = indent + " ";
  for (const auto& child : children) child->printObjectTree(childIndent);
}

}  // namespace zt
