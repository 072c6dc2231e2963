// The GL name handles on a real context: a name is freed once however the handle is moved,
// reset or destroyed, textures leave the director's registry with it, and a sharer's view
// tells a freed texture from a live one even when GL hands the name out again.
#include "framework/draw/gl_handles.h"

#include <type_traits>
#include <vector>

#include "framework/core/scene.h"
#include "platform/bitmaps.h"
#include "tests/testkit/framework_test.h"

namespace zt {
namespace {

// Owned twice would mean freed twice: none of these may compile.
static_assert(!std::is_copy_constructible_v<GlTexture> && !std::is_copy_assignable_v<GlTexture>);
static_assert(!std::is_constructible_v<GlTexture, const GlFramebuffer&>);
static_assert(!std::is_constructible_v<GlBuffer, GlTexture&&>);
static_assert(!std::is_convertible_v<GLuint, GlTexture>, "taking ownership of a name is explicit");

class GlHandles : public testkit::FrameworkTest {
 protected:
  static GlTexture texture() {
    const host::Bitmap bitmap{1, 1, {255, 0, 0, 255}};
    return createTexture(bitmap, "handle test");
  }
  static size_t registered() { return scene::instance().registeredTextureCount(); }
};

TEST_F(GlHandles, AMovedTextureIsFreedOnceByItsLastHolder) {
  const size_t before = registered();
  GlTexture held;
  GLuint name = 0;
  {
    GlTexture first = texture();
    name = first;
    ASSERT_NE(name, 0u);
    held = std::move(first);
    EXPECT_EQ(first.get(), 0u) << "the moved-from handle holds nothing";
  }
  EXPECT_TRUE(glIsTexture(name)) << "the moved-from handle freed nothing";
  EXPECT_EQ(registered(), before + 1);
  GlTexture moved(std::move(held));
  EXPECT_EQ(moved.get(), name);

  const unsigned generation = scene::instance().textureGeneration(name);
  moved.reset();
  EXPECT_FALSE(glIsTexture(name));
  EXPECT_EQ(registered(), before) << "reset frees through the director";
  EXPECT_EQ(scene::instance().textureGeneration(name), generation + 1);

  // The freed name made again, as GL may do for the next texture (GL ES 2 creates a
  // texture for any name first bound): a second free would take it from its new owner.
  glBindTexture(GL_TEXTURE_2D, name);
  GlTexture reuser = adoptTexture(name, "reuser of the name");
  moved.reset();
  moved = GlTexture();
  EXPECT_TRUE(glIsTexture(name)) << "a second reset freed nothing";
  EXPECT_EQ(registered(), before + 1);
}

TEST_F(GlHandles, AssigningOverAHeldTextureFreesTheOldOne) {
  const size_t before = registered();
  GlTexture a = texture();
  GlTexture b = texture();
  const GLuint oldName = a;
  const GLuint kept = b;
  a = std::move(b);
  EXPECT_FALSE(glIsTexture(oldName));
  EXPECT_TRUE(glIsTexture(kept));
  EXPECT_EQ(a.get(), kept);
  EXPECT_EQ(registered(), before + 1);
  GlTexture& self = a;
  a = std::move(self);  // a self-move keeps the texture
  EXPECT_TRUE(glIsTexture(kept));
}

// Growing the vector moves every handle; erasing the first moves the rest down over it.
template <typename Handle>
void expectFreedOnceByTheLastHolder(Handle (*generate)(), void (*bindOnce)(GLuint), GLboolean (*exists)(GLuint)) {
  std::vector<Handle> held;
  for (int i = 0; i < 9; ++i) {
    held.push_back(generate());
    bindOnce(held.back());  // a name becomes an object at its first bind
  }
  const GLuint first = held.front();
  const GLuint last = held.back();
  for (const Handle& h : held) ASSERT_TRUE(exists(h)) << "a moved-from handle freed a name still held";
  held.erase(held.begin());
  EXPECT_FALSE(exists(first)) << "assigning over a handle frees what it held";
  for (const Handle& h : held) EXPECT_TRUE(exists(h));
  held.clear();
  EXPECT_FALSE(exists(last));
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GlHandles, FramebuffersAndBuffersAreFreedOnceByTheirLastHolder) {
  {
    SCOPED_TRACE("buffer");
    expectFreedOnceByTheLastHolder<GlBuffer>(
        &generateBuffer,
        [](GLuint n) {
          glBindBuffer(GL_ARRAY_BUFFER, n);
          glBindBuffer(GL_ARRAY_BUFFER, 0);
        },
        [](GLuint n) { return glIsBuffer(n); });
  }
  {
    SCOPED_TRACE("framebuffer");
    expectFreedOnceByTheLastHolder<GlFramebuffer>(
        &generateFramebuffer,
        [](GLuint n) {
          GLint previous = 0;
          glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
          glBindFramebuffer(GL_FRAMEBUFFER, n);
          glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
        },
        [](GLuint n) { return glIsFramebuffer(n); });
  }
}

TEST_F(GlHandles, ASharerSeesItsOwnerFreeTheTextureEvenWhenTheNameIsReused) {
  GlTexture owner = texture();
  GlTexture another = texture();
  const GLuint name = owner;
  TextureRef ref(name);
  EXPECT_TRUE(ref.live(name));
  EXPECT_TRUE(ref.live(name)) << "stays live while its owner holds it";
  EXPECT_FALSE(ref.live(0));

  owner.reset();
  EXPECT_FALSE(ref.live(name));
  // GL may give the freed name to the next texture made (Mesa here does not, so the test
  // makes that texture itself: GL ES 2 creates a texture for any name first bound).
  glBindTexture(GL_TEXTURE_2D, name);
  GlTexture reuser = adoptTexture(name, "reuser of the name");
  ASSERT_TRUE(glIsTexture(name));
  EXPECT_FALSE(ref.live(name)) << "a reused name is another owner's picture, not the shared one";

  EXPECT_TRUE(ref.live(another)) << "a live texture assigned later is drawn";
  EXPECT_TRUE(ref.live(another));
  EXPECT_TRUE(ref.live(name)) << "the reused name, assigned anew, is live";
  const GLuint anotherName = another;
  EXPECT_TRUE(ref.live(anotherName));
  another.reset();
  EXPECT_FALSE(ref.live(anotherName)) << "until its own owner frees it";
}

}  // namespace
}  // namespace zt
