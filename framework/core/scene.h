// The scene director: the one object that owns the stack of open scenes, the camera of
// the logical screen, the pointer stealer, the render-to-texture refresh queue, the
// removal queue and the texture registry. `main` hands it every host callback: it draws
// one frame per repaint and routes touch, back, key, pause and resume into the current
// scene. Application thread only; created at first use, destroyed by `destroyInstance`
// (process end, tests).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/animator.h"
#include "framework/core/camera.h"
#include "framework/core/object.h"
#include "platform/bitmaps.h"

namespace zt {

// A point of the logical screen, in logical pixels, y down.
struct screen_point {
  double x = 0;
  double y = 0;
};

class scene {
 public:
  static scene& instance();
  // Drops the director and everything it holds; the next instance() builds a new one
  // from the logical screen of that moment.
  static void destroyInstance();

  // ---- Frame and events ----
  void draw();
  void touch(const std::vector<TouchPoint>& events, host::TouchType type);
  void openScene(std::shared_ptr<object> node);
  void replaceScene(std::shared_ptr<object> node);
  void closeScene();
  void keydown(const KeyEvent& event);
  void back();
  void screenSizeChanged(int widthPx, int heightPx);
  void pause();
  void resume();

  // Open scenes, bottom first; the last is the current scene.
  std::vector<std::shared_ptr<object>> scenestack;

  // Routes every pointer and pinch event to `node` until the next single-pointer release.
  void stealPointers(object& node);
  object* getpointerStealer() const;

  std::shared_ptr<const CameraRecord> camera;
  static std::shared_ptr<CameraRecord> createProjectionAndView(double width, double height, double near, double far);

  // ---- Textures ----
  void printTextures() const;
  // The shared texture creation of every drawable that uploads a bitmap: a new texture
  // bound to GL_TEXTURE_2D holding the bitmap (wrap S repeat, linear filters), recorded
  // under `identifier`. Returns its name. Drawables hold it in a GlTexture
  // (framework/draw/gl_handles.h), which frees it through deleteTexture exactly once.
  unsigned createTexture(const host::Bitmap& bitmap, std::string identifier);
  // Deletes a texture made by createTexture (or registered) and forgets it.
  void deleteTexture(unsigned name);
  // Records a texture the application made, under an identifier for diagnostics.
  void registerTexture(unsigned name, std::string identifier);
  void unregisterTexture(unsigned name);
  // Changes each time the name is registered or unregistered, so a sharer can tell that
  // the texture it was given is gone even when GL has handed the name out again.
  unsigned textureGeneration(unsigned name) const { return name < generations_.size() ? generations_[name] : 0; }
  size_t registeredTextureCount() const { return textures_.size(); }

  // ---- Queues, carried out by the next draw() ----
  void addFboUpdate(std::shared_ptr<object> node);
  void removeObject(std::shared_ptr<object> node);

  // The scene drawn behind or above the current one during a switch, else nullptr.
  object* otherScene() const { return other_.get(); }
  object* currentScene() const { return scenestack.empty() ? nullptr : scenestack.back().get(); }

  // Swipe smoothing state, in logical pixels per 16.66 ms (read by tests).
  swipe_vector smoothedDirection() const { return smoothed_; }

 private:
  scene();
  std::shared_ptr<object> current() const { return scenestack.empty() ? nullptr : scenestack.back(); }
  std::shared_ptr<object> pushFadingIn(const char* operation, std::shared_ptr<object> node, std::function<void()> done);
  void switchDone();
  void pointer(const TouchPoint& point, host::TouchType type, object& target);
  void pinch(const TouchPoint& first, const TouchPoint& second, host::TouchType type, object& target);
  void runRemovals();
  // Debug builds: the frame-boundary invariants (scene.cpp); empty under NDEBUG.
  void checkFrameStart();
  void checkFrameEnd();

  static constexpr double kSwitchTimeMs = 250;

  animator anim_;
  std::shared_ptr<object> other_;
  std::weak_ptr<object> stealer_;
  double lastPressOrMoveMs_ = 0;
  double lastTouchMs_ = 0;
  screen_point lastPosition_;
  swipe_vector target_;
  swipe_vector smoothed_;
  std::vector<std::shared_ptr<object>> fboQueue_;
  std::vector<std::shared_ptr<object>> fboPass_;  // reused by every refresh pass
  std::vector<std::shared_ptr<object>> removalQueue_;
  std::vector<std::shared_ptr<object>> removalPass_;  // reused by every removal pass
  std::map<unsigned, std::string> textures_;
  std::vector<unsigned> generations_;
  unsigned highestTexture_ = 0;
  bool inFrame_ = false;  // debug builds: from checkFrameStart to checkFrameEnd
};

}  // namespace zt
