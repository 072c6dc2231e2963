// fbo_object, the render-to-texture node: renders the nodes added to it into its own
// framebuffer texture (one texel per logical pixel, opaque, black where uncovered) when a
// refresh is due, and shows that texture as one quad every frame; while bypassed it draws
// its content live instead. Its content lives in `objectContainer`, a camera root with the
// node's own camera. Owns the texture and the framebuffer (freed in `unload`). The
// director runs the queued refreshes at the start of the next frame (framework/scene.h).
// A refresh first steps its content with the draws recorded, and draws into the texture only
// when they differ from the last refresh's (framework/core/draw_path.h), and then, when the
// same draws came in the same order, only inside the boxes of those that differ (a ticker's
// band, not the page under it); the texture is RGB, so at full alpha it is drawn without
// blending. Application thread, with the GL context current.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "framework/core/draw_path.h"
#include "framework/core/quad.h"
#include "framework/draw/effect_helper2.h"
#include "framework/draw/gl_handles.h"

namespace zt {

class fbo_object : public quad {
 public:
  // `w` and `h` (logical pixels) default to the logical screen's size at this moment.
  fbo_object(const std::string& ident, double w, double h);
  static std::shared_ptr<fbo_object> create(const std::string& ident, double w = -1, double h = -1) {
    return make<fbo_object>(ident, w, h);
  }

  // ---- Fields ----
  GlFramebuffer framebuffer;  // empty when it could not be completed; texture_id then 0 too
  const GlProgramRecord* glProgram = nullptr;
  std::shared_ptr<CameraRecord> fboCamera;
  std::shared_ptr<object> objectContainer;  // "fbo object container": the content's parent
  bool dobypassFbo = false;
  double updateInterval = 0;              // ms the cached image must age before the next refresh
  double lastUpdated = 0;                 // host clock when the last refresh ended
  bool fboUpdatesDisabled = false;        // set by users: stops refreshes
  bool overrideFboUpdateDisable = false;  // set by content: lets them run anyway
  int previousFrameBuffer = 0;
  double previousScreenWidth = 0;
  double previousScreenHeight = 0;
  // The viewport enableFbo found; disableFbo puts it back (a refresh nested in another
  // must return to the outer framebuffer's viewport, not the screen's). A replacement
  // enableFbo that does not fill it gets the letterbox viewport back.
  std::array<int, 4> previousViewport{0, 0, 0, 0};
  bool previousViewportSaved = false;

  // ---- Operations ----
  // Puts `child` into the content at `index` (from 1; default last), gives it
  // `fboparent` and `fbodraw`, and hands it the container's camera.
  template <typename T>
  std::shared_ptr<T> add(std::shared_ptr<T> child, int index = 0) {
    addContent(child, index);
    return child;
  }
  void updateFbo() override;  // refresh the cached image now (not again while refreshing)
  // Refreshes that drew into the texture, and those left out because the content drew as before.
  uint64_t refreshesDrawn() const { return drawnCount_; }
  uint64_t refreshesUnchanged() const { return unchangedCount_; }
  // Of the refreshes drawn, those that drew only the part of the texture where draws changed.
  uint64_t refreshesPartial() const { return partialCount_; }
  void bypassFbo(bool on);
  // Bind the framebuffer for drawing and undo that; fields, so ads may replace them.
  std::function<void()> enableFbo;
  std::function<void()> disableFbo;

  void draw(double alpha = 1) override;
  bool drawsOpaque() const override;
  void press(double x, double y) override;
  void drag(double x, double y) override;
  void release(double x, double y) override;

 private:
  // The built-in target switches; a refresh may leave its drawing out only with these.
  struct bind_target {
    fbo_object* self;
    void operator()() const;
  };
  struct unbind_target {
    fbo_object* self;
    void operator()() const;
  };
  bool refreshing_ = false;  // between enableFbo and disableFbo of a refresh
  GlTexture texture_;        // what texture_id shows until unload
  // The draws of the last refresh that drew the whole content; empty `lastKnown_`: unknown.
  std::vector<draw_path::captured_draw> lastDraws_, draws_;
  bool lastKnown_ = false;
  uint64_t drawnCount_ = 0, unchangedCount_ = 0, partialCount_ = 0;
  unsigned drawnInContext_ = 0;  // gl_state::contextGeneration() at the last drawing
  void refreshAsUsual();
  // The texture's pixels (x, y, width, height) over `area`, or nothing when none lies there.
  std::optional<std::array<int, 4>> scissorBox(const draw_path::ndc_rect& area) const;
  void drawn();
  void addContent(const std::shared_ptr<object>& child, int index);
  // Runs `fn` with the container's parent set to this node, then restores it.
  template <typename F>
  void withContainerParent(F&& fn);
};

// Gives `node` the pass-down: its `fbostep` when set, then its children's `fbodraw`.
void installFbodraw(object& node);

}  // namespace zt
