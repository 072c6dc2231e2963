// draw_path: what lets the renderer leave out GL work that would change no pixel, and the
// switch that turns all of it off (tests draw a screen both ways and compare). It owns the
// per-texture content generations, the capture of a render-to-texture node's content (its
// draws recorded instead of issued, to tell whether the cached picture would change), the
// screen pass and its rest (a frame that would draw the last picture again draws nothing),
// the "nothing drawn on the screen since the clear" mark and the counters tests and
// benchmarks read.
// Application thread, with the GL context current.
#pragma once

#include <GLES2/gl2.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace zt {
class object;
class object_base;
class quad;
}  // namespace zt

namespace zt::draw_path {

// On by default; the environment variable ZT_PLAIN_DRAW=1 starts a process with it off.
// Off: every node draws as it always did (blended, every refresh, every draw issued).
bool enabled();
void setEnabled(bool on);

// ---- Texture contents ----
// Called wherever pixels go into a texture name (made, uploaded, rendered into), so a
// cache can tell that a picture it shows has changed under the same name.
void textureChanged(GLuint texture);
uint32_t textureGeneration(GLuint texture);

// ---- The screen since its clear ----
// The director calls this after the clear that comes before the scenes are drawn.
void screenCleared();
// Anything that may draw (a hook the renderer does not know, a refresh) marks the screen
// touched; true while nothing has been drawn on the screen since its clear.
void screenTouched();
bool screenUntouched();

// ---- Geometry ----
// The quad's unit square through its projection, view and quad matrices, in normalised
// device coordinates; `axisAligned` false when it is rotated or skewed on screen.
struct ndc_rect {
  double left = 0, right = 0, bottom = 0, top = 0;
  bool axisAligned = false;
  bool frontCulled = false;  // wound the way front-face culling drops
  bool contains(const ndc_rect& o) const {
    return left <= o.left && right >= o.right && bottom <= o.bottom && top >= o.top;
  }
};
ndc_rect ndcRect(const quad& node);
// The same, or nothing for a node without matrices yet, with a corner behind the eye or
// with matrices that give no number.
std::optional<ndc_rect> ndcRectInFront(const quad& node);

// ---- Capture ----
// While a render-to-texture node checks its content, the drawables' own draws are
// recorded (the node, then what its draw reads) instead of issued; see object::draw.
struct captured_draw {
  const object* node = nullptr;           // compared
  std::weak_ptr<const object_base> held;  // drawn from, if it still exists
  std::vector<float> state;               // matrices, alpha, texture and generation, the class's own inputs
  // Where it draws, in the target's normalised device coordinates; not compared.
  ndc_rect box;
  bool boxed = false;  // false: a node without a rectangle (see ndcRectInFront)
  bool operator==(const captured_draw& o) const { return node == o.node && state == o.state; }
};
// The part of the target, in normalised device coordinates, where `now` would draw other
// pixels than `last` did: the boxes, then and now, of the draws that differ. Nothing when
// the records do not pair draw for draw (one came or went) or a differing draw has no box:
// then anything may have changed. An empty area (left >= right) changes no pixel.
std::optional<ndc_rect> changedArea(const std::vector<captured_draw>& last, const std::vector<captured_draw>& now);
// Starts recording into `into` (cleared); returns false while a capture is already running.
// `spoiled` runs once if a hook the renderer cannot see into is about to run (it may draw):
// the caller then binds its target and draws what was recorded; the capture ends there and
// the rest draws as usual.
bool beginCapture(std::vector<captured_draw>& into, std::function<void()> spoiled);
// Ends the capture; false when it was spoiled.
bool endCapture();
bool capturing();
void captureSpoiled();
void capture(object& node);
// Lets a refresh that draws as usual run inside a capture: the capture waits meanwhile.
class capture_pause {
 public:
  capture_pause();
  ~capture_pause();
  capture_pause(const capture_pause&) = delete;
  capture_pause& operator=(const capture_pause&) = delete;

 private:
  std::vector<captured_draw>* into_;
  std::function<void()> spoiled_;
  bool resumable_;
  size_t used_;
};
// Draws recorded draws now, in order, with each node's GL state, leaving out those wholly
// under a later one that draws opaque (their rectangles as they are now, this frame's).
void drawCaptured(const std::vector<captured_draw>& draws);

// ---- The screen pass ----
// The director records the scenes' draws from the clear on and draws them at `endScreen`,
// and wherever a hook the renderer cannot see into is about to run (the recording goes on
// after it), so what lies under an opaque node drawn later in the same stretch is left out.
// While recording, the screen's clear waits for the first draw: false when this pass does
// not record (the switch off), and the caller clears the screen itself.
bool beginScreen();
void endScreen();

// ---- The screen at rest ----
// A pass whose whole record equals the last drawn one's (same draws and inputs, texture
// generations, viewport and context), in which no hook drew, no refresh ran inside and no
// texture changed since, draws nothing: the surface still shows that frame, so the host
// leaves out its swap. Steps, tweens and hooks have run as usual.
bool screenHeld();  // the last pass drew nothing
// The next pass draws in full: the surface was made anew, resized, exposed or lost.
void redrawScreen();
struct screen_frames {
  uint64_t drawn = 0;  // passes that drew
  uint64_t held = 0;   // passes left out at rest
};
screen_frames& screenFrames();

// ---- Counters (tests) ----
struct counters {
  uint64_t alphaZeroSkipped = 0;    // drawables at alpha 0 left out
  uint64_t clearFillSkipped = 0;    // a first fill of the clear's colour left out
  uint64_t opaqueUnblended = 0;     // opaque sources drawn with blending off
  uint64_t refreshesDrawn = 0;      // render-to-texture refreshes that drew
  uint64_t refreshesUnchanged = 0;  // refreshes left out: the content drew as before
  uint64_t refreshesPartial = 0;    // of refreshesDrawn, those that drew only where draws changed
  uint64_t coveredSkipped = 0;      // draws left out under a later opaque draw
  // The area of the draws issued while countArea(true), each the node's rectangle clipped to
  // the viewport (a rotated one: its bounding rectangle), in viewports: 1 per full layer.
  double screenLayers = 0;                 // drawn on the screen
  double screenBlendedLayers = 0;          // of those, with blending on
  double screenTexturedLayers = 0;         // of screenLayers, sampling a texture
  double screenTexturedBlendedLayers = 0;  // of screenBlendedLayers, sampling a texture
  double textureLayers = 0;                // drawn into a texture (a refresh), each in its target's viewport
  uint64_t unmeasuredDraws = 0;            // issued by a node that is not a quad: no rectangle to count
};
counters& stats();

// ---- Area drawn (benchmarks, tests) ----
// Off by default, so the app pays nothing. The node whose draw runs is kept from
// object::runPreDraw (drawing_node); the GL draw sites call drawIssued right before the draw,
// saying whether it samples a texture or fills a flat colour, with the part of the node's
// rectangle the draw fills (a ring's band: less than 1).
enum class fill { flat, textured };
void countArea(bool on);
void drawIssued(fill kind, double share = 1);
class drawing_node {
 public:
  explicit drawing_node(const object& node);
  ~drawing_node();
  drawing_node(const drawing_node&) = delete;
  drawing_node& operator=(const drawing_node&) = delete;

 private:
  const object* previous_;
};

}  // namespace zt::draw_path
