// Drawing after the GL context changed: program names belong to the context that made them,
// so each drawable class must build its program again in a new context (a second host in
// one process, a context made again after a loss) instead of using the one it kept.
#include <EGL/egl.h>
#include <GLES2/gl2.h>

#include <functional>

#include "framework/core/gl_state.h"
#include "framework/draw/fbo_object.h"
#include "framework/draw/image.h"
#include "framework/draw/image_ref.h"
#include "framework/draw/rectangle.h"
#include "framework/draw/text.h"
#include "framework/widgets/circle.h"
#include "platform/platform.h"
#include "tests/testkit/framework_test.h"

namespace zt {
namespace {

// A second context with a pbuffer of the test host's size, current while it lives, as a
// host would make it (and report it); the host's own context is current again afterwards.
class OtherContext {
 public:
  OtherContext(int widthPx, int heightPx)
      : display_(eglGetCurrentDisplay()),
        savedDraw_(eglGetCurrentSurface(EGL_DRAW)),
        savedRead_(eglGetCurrentSurface(EGL_READ)),
        savedContext_(eglGetCurrentContext()) {
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(display_, host::HeadlessHost::eglConfigAttributes(), &config, 1, &count) || count < 1) return;
    const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    context_ = eglCreateContext(display_, config, EGL_NO_CONTEXT, contextAttribs);
    const EGLint surfaceAttribs[] = {EGL_WIDTH, widthPx, EGL_HEIGHT, heightPx, EGL_NONE};
    surface_ = eglCreatePbufferSurface(display_, config, surfaceAttribs);
    if (context_ == EGL_NO_CONTEXT || surface_ == EGL_NO_SURFACE) return;
    current_ = eglMakeCurrent(display_, surface_, surface_, context_) == EGL_TRUE;
    if (current_) gl_state::contextMadeCurrent();
  }
  ~OtherContext() {
    eglMakeCurrent(display_, savedDraw_, savedRead_, savedContext_);
    // The host's context is not the one the programs were last built in.
    if (current_) gl_state::contextMadeCurrent();
    if (surface_ != EGL_NO_SURFACE) eglDestroySurface(display_, surface_);
    if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
  }
  OtherContext(const OtherContext&) = delete;
  OtherContext& operator=(const OtherContext&) = delete;

  bool current() const { return current_; }

 private:
  EGLDisplay display_;
  EGLSurface savedDraw_, savedRead_;
  EGLContext savedContext_;
  EGLContext context_ = EGL_NO_CONTEXT;
  EGLSurface surface_ = EGL_NO_SURFACE;
  bool current_ = false;
};

class ContextChange : public testkit::FrameworkTest {
 protected:
  // Builds a scene with `build` in the context current now, draws two frames and reads the
  // whole surface back; the nodes are gone (and their textures freed) before it returns.
  std::vector<uint8_t> drawnBy(const std::function<std::shared_ptr<object>()>& build) {
    auto root = build();
    openScene(root);
    frame();
    frame();  // a cached node shows its refreshed texture from the second frame
    std::vector<uint8_t> pixels = surfacePixels();
    root.reset();
    scene::destroyInstance();
    return pixels;
  }
  std::array<int, 4> at(const std::vector<uint8_t>& pixels, int x, int y) {
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(host().surfaceWidth()) + static_cast<size_t>(x)) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
  }
};

host::Bitmap solid(int side, uint8_t r, uint8_t g, uint8_t b) {
  host::Bitmap out{side, side, {}};
  for (int i = 0; i < side * side; ++i) out.rgba.insert(out.rgba.end(), {r, g, b, 255});
  return out;
}

TEST_F(ContextChange, EveryDrawableDrawsTheSameInASecondContextAndInTheFirstAgain) {
  struct Case {
    const char* name;
    std::function<std::shared_ptr<object>()> build;
    std::array<int, 4> centre;  // the surface's centre pixel; alpha -1: any
  };
  const Case cases[] = {
      {"rectangle",
       [] {
         auto root = object::create("root");
         root->add(rectangle::create(100, 100, {1, 0, 0}));
         return root;
       },
       {255, 0, 0, 255}},
      {"image",
       [] {
         auto root = object::create("root");
         root->add(image::create(solid(64, 0, 255, 0)));
         return root;
       },
       {0, 255, 0, 255}},
      {"image_ref beside its hidden owner",
       [] {
         auto root = object::create("root");
         auto owner = root->add(image::create(solid(64, 0, 0, 255)));
         owner->visible = false;
         root->add(image_ref::create(*owner));
         return root;
       },
       {0, 0, 255, 255}},
      {"circle",
       [] {
         auto root = object::create("root");
         root->add(circle::create(200, 200, Colour{1, 1, 1}));
         return root;
       },
       {255, 255, 255, -1}},
      {"fbo_object caching a rectangle",
       [] {
         auto root = object::create("root");
         auto cache = root->add(fbo_object::create("cache", 200, 200));
         cache->add(rectangle::create(200, 200, {1, 1, 0}));
         return root;
       },
       {255, 255, 0, 255}},
      {"text",
       [] {
         auto root = object::create("root");
         root->add(rectangle::create(-1, -1, {0, 0, 1}));
         root->add(
             text::create("Värav 12 HHH", 60, host::platform().fonts->loadFont("Roboto-Regular.ttf"), Colour{1, 1, 1}));
         return root;
       },
       {-1, -1, -1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> first = drawnBy(c.build);
    std::vector<uint8_t> second;
    {
      OtherContext other(host().surfaceWidth(), host().surfaceHeight());
      ASSERT_TRUE(other.current()) << "no second EGL context";
      second = drawnBy(c.build);
    }
    const std::vector<uint8_t> again = drawnBy(c.build);
    const std::array<int, 4> centre = at(first, 240, 427);
    for (int i = 0; i < 4; ++i) {
      if (c.centre[i] >= 0) {
        EXPECT_NEAR(centre[i], c.centre[i], 1) << "channel " << i;
      }
    }
    if (c.centre[0] >= 0) {
      EXPECT_NE(at(first, 0, 0), centre) << "the drawable covers the centre only";
    }
    EXPECT_TRUE(first == second) << "the second context draws something else";
    EXPECT_TRUE(first == again) << "the first context draws something else after the second";
  }
  // The text's letters are drawn at all (they are white on blue).
  const std::vector<uint8_t> words = drawnBy(cases[5].build);
  size_t lit = 0;
  for (size_t i = 0; i < words.size(); i += 4) lit += words[i] > 128;
  EXPECT_GT(lit, 500u);
}

}  // namespace
}  // namespace zt
