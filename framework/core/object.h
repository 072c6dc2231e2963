// object: the node every part of the app builds. Adds to object_base its own tween
// animator, change tracking of its geometry, its model and view matrices, the per-frame
// draw traversal with the step hook, deferred removal and unload. A node that draws
// nothing itself (a container, a page, a scene root, a loader) is a plain object; 2D
// drawables derive from `quad` (framework/quad.h). The lifetime and frame rules are in
// framework/object_base.h. Application thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/animator.h"
#include "framework/core/camera.h"
#include "framework/core/mat4.h"
#include "framework/core/matrix2.h"
#include "framework/core/object_base.h"

namespace zt {

class fbo_object;

class object : public object_base {
 public:
  // `width` and `height` default to the logical screen's size.
  explicit object(std::string identifier = "object", double width = -1, double height = -1);
  static std::shared_ptr<object> create(std::string identifier = "object", double width = -1, double height = -1) {
    return make<object>(std::move(identifier), width, height);
  }

  // ---- Lifetime ----
  // Frees what the node created (textures, framebuffers, players); may run more than once.
  std::function<void()> unload = [] {};
  // Each child's unloadtree, last to first, then the node's own unload.
  void unloadtree();
  // Stops the node's tweens, hides it and queues it for removal after this frame; or,
  // while `removeSelfReplacement` is set, runs that instead.
  void removeSelf();
  // Set by a container that keeps books on its items (the carousels) to take over their
  // removal; it must not capture a shared_ptr to the node.
  std::function<void()> removeSelfReplacement;
  // True from removeSelf until the removal has been carried out after the frame (a node
  // that is still stepped in that frame can tell it is on its way out).
  bool removalQueued() const { return removalQueued_; }
  // Takes the node out of its owner's list at once (a camera root too): owner and parent
  // cleared, its view back to its own camera's. Unloads nothing; its children stay. Does
  // nothing while detached. The one routine behind every removal and every move by `add`.
  void detach();
  // Empties `children` and hands the list back, each child detached as by `detach`; a
  // child the caller lets go is destroyed (and unloaded) when the list is.
  std::vector<std::shared_ptr<object>> takeChildren();

  // ---- Frame ----
  std::function<void(double dtMs)> step;       // optional; dt is capped at 60 ms
  std::function<void()> postStep;              // optional, after the animator step
  std::function<void()> postUpdate;            // optional, after update
  std::function<void(double alpha)> preDraw;   // optional: where a drawable draws itself
  std::function<void(double alpha)> postDraw;  // optional, after the children
  virtual void draw(double alpha = 1);
  virtual void drawreverse(double alpha = 1);
  // GL state and matrices before drawing.
  virtual void update();
  // The part of update() that sets GL state for the node's own draw (culling, depth, blending).
  void applyGlState() const;
  // Runs preDraw as the renderer decides (framework/core/draw_path.h): recorded while a
  // cache checks its content, left out at alpha 0 when it blends, otherwise run.
  void runPreDraw(double alpha);
  // Runs postDraw after drawing what was recorded before it.
  void runPostDraw(double alpha);

  // ---- Pointer state ----
  std::function<void()> pointerReset = [] {};
  // Resets the pointer state of every active node of the subtree except the stealer.
  void resetpress();
  bool hit(double x, double y) const;
  bool absolutehit(double x, double y) const;

  // ---- Fields ----
  animator anim;
  double alpha = 1.0;
  double timervalue = 0;  // free number that timers tween
  double lastdraw;        // host clock time of the last draw
  bool debugdraw = false;
  bool blend = true;          // false: drawn without blending
  bool drawBackside = false;  // true: no face culling
  bool reverseDrawOrder = false;
  // Set by drawables whose preDraw only draws the node itself from its own fields, matrices
  // and texture: the renderer may then leave that draw out when it would change no pixel,
  // or record it instead (draw_path.h). A preDraw with any other work leaves it false.
  bool drawsOnlyItself = false;
  // Set by nodes whose preDraw does bookkeeping and never draws (a page placeholder).
  bool preDrawDrawsNothing = false;
  // What such a preDraw reads besides matrices, alpha, blending and the texture (a colour,
  // a crop window), so a recorded draw tells when the picture would change.
  virtual void appendDrawInputs(std::vector<float>& /*out*/) const {}
  // True when the node's own draw this frame overwrites every pixel of its quad (an opaque
  // cache or picture at full alpha).
  virtual bool drawsOpaque() const { return false; }

  double absolutealpha() const;
  int depth() const;
  void printObjectTree(const std::string& indent = "") const;

  // ---- Matrices ----
  double translateScale;
  const MatrixTable* projectionMatrix;  // the camera's, shared
  const MatrixTable* viewMatrix;        // the parent's modelViewMatrix, or the camera's view
  MatrixTable modelMatrix = matrix2::identity();
  MatrixTable modelViewMatrix = matrix2::identity();
  static const MatrixTable identityMatrix;
  Mat4 projectionMat4;
  const Mat4* viewMat4;  // the parent's modelViewMat4 itself, or the camera's
  Mat4 modelMat4;
  Mat4 modelViewMat4;
  bool viewMatrixChanged = true;

  // Makes this node the root of its own camera: `parent` is cleared, so walks up the tree
  // stop here, while the node stays in its owner's list (see object_base.h).
  void setCamera(std::shared_ptr<const CameraRecord> cameraRecord);
  void updateCamera(const std::shared_ptr<const CameraRecord>& cameraRecord) override;
  virtual void updateModelMatrix();
  virtual void updateViewMatrix() {}

  // ---- Render-to-texture content (framework/fbo_object.h) ----
  // Set on nodes added to a render-to-texture node: that node, and the per-frame
  // pass-down that runs `fbostep` every frame even while the content is not drawn.
  std::weak_ptr<fbo_object> fboparent;
  std::function<void(double dtMs)> fbodraw;
  std::function<void(double dtMs)> fbostep;  // optional

  // ---- Scene and refresh hooks (called by the scene director) ----
  virtual void scenefocus() {}
  virtual void scenedefocus() {}
  virtual void screenSizeChanged(int /*widthPx*/, int /*heightPx*/) {}
  virtual void updateFbo() {}

  // Runs `unload` when the node is destroyed; see node_deleter.
  virtual void unloadOnDestroy();

 protected:
  // The debug line, the step hook with the capped frame time and the node's tweens.
  void stepSelf();
  // Model matrix steps shared with quad: identity, translation, rotations, scale.
  void buildModelMatrix();

 private:
  friend class scene;
  friend class object_base;  // an owner's destructor lets its surviving children go
  static void prefetchNode(const object* node);
  // Clears owner and parent and points the view back at the node's own camera.
  void forgetOwner();
  bool removalQueued_ = false;
  std::shared_ptr<const CameraRecord> cameraRecord_;  // keeps the shared matrices alive
};

}  // namespace zt
