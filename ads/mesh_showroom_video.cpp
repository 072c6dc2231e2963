// The video member of the mesh showrooms (ads/mesh_showroom.h): the model drawn through the
// ad's own program with the frames of a looping video kept out of the tree, two plates of 30
// floating icon copies and the backdrop shifted by the shared gyroscope every frame, a drag
// that sets target angles the model turns toward, and the top and bottom pictures. Owns its
// program slot, the icon pictures and the video node. Application thread, GL current.
#include <GLES2/gl2.h>

#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "ads/mesh_showroom.h"
#include "framework/adkit/ad_file_names.h"
#include "framework/adkit/ad_params.h"
#include "framework/adkit/ad_sensor.h"
#include "framework/adkit/ad_templates.h"
#include "framework/adkit/approach.h"
#include "framework/core/gl_state.h"
#include "framework/core/globals.h"
#include "framework/core/log.h"
#include "framework/core/main.h"
#include "framework/core/object.h"
#include "framework/core/random.h"
#include "framework/device/sensors2.h"
#include "framework/draw/effect_helper2.h"
#include "framework/draw/image.h"
#include "framework/draw/image_ref.h"
#include "framework/draw/mesh.h"
#include "framework/draw/mesh_depth.h"
#include "framework/draw/shader_texts.h"
#include "framework/draw/video.h"
#include "platform/platform.h"

namespace zt::showroom {
namespace {

// The digits are the same as in kVideoShowroomMd5: the settings are read under this path and the
// builder is registered under that id, so change the two together.
constexpr const char* kTemplate = "ads/e0a134ff459dab17f1e3777ec3235607";
constexpr double kPi = std::numbers::pi;
constexpr double kBaseScale = 1.9;
constexpr double kEntryEndY = -50;
constexpr int kIcons = 30;
constexpr double kBackdropShift = 2, kFarShift = 3, kNearShift = 6;  // units per frame per unit of y

// -1 is what GL returns for a name the linked program lacks. A uniform call ignores it, but an
// attribute call does not, so drawModel tests the attributes itself.
struct mesh_video_program {
  GLuint program = 0;
  GLint position = -1, normal = -1, texCoord = -1;
  GLint projection = -1, view = -1, model = -1, texture = -1, useTexture = -1, alpha = -1;
};

// The program is loaded on demand, from drawModel. A failed load is logged and leaves program at
// 0, on which drawModel draws nothing.
const mesh_video_program& videoProgram() {
  static ProgramSlot<mesh_video_program> slot([] {
    mesh_video_program p;
    auto loaded =
        effect_helper2::loadProgram(shaderText("ads/mesh_video.vert"), shaderText("ads/mesh_video.frag"), {}, {});
    if (!loaded.record) {
      log(loaded.message);
      return p;
    }
    p.program = loaded.record->program;
    p.position = glGetAttribLocation(p.program, "a_Position");
    p.normal = glGetAttribLocation(p.program, "a_Normal");
    p.texCoord = glGetAttribLocation(p.program, "a_TexCoord");
    p.projection = glGetUniformLocation(p.program, "u_projection");
    p.view = glGetUniformLocation(p.program, "u_view");
    p.model = glGetUniformLocation(p.program, "u_model");
    p.texture = glGetUniformLocation(p.program, "u_texture");
    p.useTexture = glGetUniformLocation(p.program, "u_useTexture");
    p.alpha = glGetUniformLocation(p.program, "u_alpha");
    return p;
  });
  return slot.get();
}

// The press point and the model's turn at that moment. A drag is measured from this mark, not from
// the previous drag event, so rounding does not add up.
struct held_mark {
  double x, y, rotatex, rotatey;
};

// The root's step holds the strong reference that keeps this alive. Nodes of the tree are held
// weakly here, since strong ones would close a cycle through the root.
struct video_state {
  adkit::shared_sensor sensor;
  std::weak_ptr<object> backdrop, far, near, outer, inner;
  std::vector<std::shared_ptr<quad>> icons;  // outside the tree; the copies share their textures
  std::shared_ptr<video> movie;              // outside the tree
  // Set from press to release. heldTest reports its presence, which is what stops the hover and
  // wiggle legs.
  std::optional<held_mark> selected;
  std::optional<vec3> targets;  // x and y turn targets, from the first drag on
  double zoom = 1.5;
};

std::shared_ptr<quad> picture(const std::string& name) {
  std::shared_ptr<quad> node = image::create(name);
  if (node->texture_id == 0) node->blend = true;
  return node;
}

// Gives false once the state is gone, so the test can be called at any time after the ad is
// released.
std::function<bool()> heldTest(const std::weak_ptr<video_state>& weak) {
  return [weak] {
    auto s = weak.lock();
    return s && s->selected.has_value();
  };
}

// One leg of an icon's float on its x (`across`) or y, around its resting place.
void floatLeg(object& copy, bool across, double rest) {
  tracked& field = across ? copy.position.x : copy.position.y;
  // The sign sends the icon across its resting place each time: with rest 100, a first leg of 5
  // goes to 105, and a next one of 4 goes to 96. Exactly at rest it goes up in value.
  const double h = random::between(3, 8) * (field > rest ? -1 : 1);
  copy.anim.animate(copy, {.to = {{field, rest + h}},
                           .time = static_cast<double>(random::between(2000, 4000)),
                           .ease = ease::inOutQuad,
                           .onComplete = [weak = std::weak_ptr<object_base>(copy.shared_from_this()), across, rest] {
                             // The weak reference ends the chain when the icon is gone; a strong
                             // one would sit in the icon's own animation and keep it alive.
                             if (auto n = std::static_pointer_cast<object>(weak.lock())) floatLeg(*n, across, rest);
                           }});
}

// Scatters one copy of each icon in slanting columns of four, starting at the left edge, each with
// its own depth, size and float.
void layOutPlate(object& plate, const std::vector<std::shared_ptr<quad>>& icons, bool nearPlate) {
  // The added random draw helps two plates laid out in the same millisecond to get different
  // seeds.
  random::seed(static_cast<std::uint64_t>(host::nowMs()) + static_cast<std::uint64_t>(random::between(0, 100)));
  constexpr int kRows = 4;
  constexpr int kColumns = kIcons / kRows;  // whole columns: floor(30 / 4) = 7
  const double column = 1440.0 / kColumns;
  double x = -720, y = -300;
  for (int k = 1; k <= kIcons; ++k) {
    std::shared_ptr<image_ref> copy = plate.add(image_ref::create(*icons[static_cast<size_t>(k - 1)]));
    const double z = random::between(-799, 0);
    // Deeper icons are fainter: z = 0 gives alpha 1, z = -400 gives 0.75 and z = -799 about 0.5.
    copy->alpha = 1 + z / 1600;
    const double s = (nearPlate ? 0.3 : 0.15) + random::uniform() * (nearPlate ? 0.025 : 0.01);
    copy->scale = vec3{s, s, 1};
    copy->position = vec3{x, y, z};
    // The position must be set first, because floatLeg compares it with the resting place. The two
    // axes run as separate chains with their own lengths and times.
    floatLeg(*copy, false, y);
    floatLeg(*copy, true, x);
    x += column / 3 + random::between(-50, 50);
    y += 200 + random::between(-40, 40);
    // Each icon moves x on by about 68.6 and y by about 200. After the fourth, y returns near -300
    // and x steps back about 51.4, so a group advances roughly 4 * 68.6 - 51.4 = 223 units before
    // the random part.
    if (k % kRows == 0) {
      y = -300 + random::between(-40, 40);
      x -= column / 4;
    }
  }
}

void drawModel(mesh& m, video_state& s) {
  const mesh_video_program& p = videoProgram();
  if (!p.program || p.position < 0) return;
  // Without a mesh texture, a movie or a player the model is still drawn, with u_useTexture at 0.
  const bool textured = m.texture_id && s.movie && s.movie->player;
  // Fetched once before the loop, so that all parts of the model show the same video frame.
  if (textured) s.movie->player->updateTexture();
  gl_state::setEnabled(GL_DEPTH_TEST, true);
  gl_state::setEnabled(GL_CULL_FACE, !m.drawBackside);
  if (!m.drawBackside) gl_state::cullFace(GL_BACK);
  gl_state::setEnabled(GL_BLEND, true);
  // This blend takes the colour as already multiplied by its alpha, so the fragment shader's
  // output has to be premultiplied.
  gl_state::blendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  gl_state::useProgram(p.program);
  // These three arrays run in parallel: entry a of each describes the same attribute, with
  // position at the start of the vertex.
  const GLint attribs[] = {p.position, p.normal, p.texCoord};
  const GLint sizes[] = {3, 3, 2};
  const size_t offsets[] = {0, mesh_model::kNormalOffset, mesh_model::kTexCoordOffset};
  for (const mesh_model::part& part : m.model->meshes) {
    glUniformMatrix4fv(p.projection, 1, GL_FALSE, m.projectionMat4.data());
    glUniformMatrix4fv(p.view, 1, GL_FALSE, m.viewMat4->data());
    glUniformMatrix4fv(p.model, 1, GL_FALSE, m.modelMat4.data());
    glActiveTexture(GL_TEXTURE0);
    if (textured) glBindTexture(GL_TEXTURE_2D, s.movie->player->textureName());
    glUniform1i(p.useTexture, textured ? 1 : 0);
    glUniform1i(p.texture, 0);
    glUniform1f(p.alpha, static_cast<GLfloat>(m.absolutealpha()));
    glBindBuffer(GL_ARRAY_BUFFER, part.buffer);
    for (int a = 0; a < 3; ++a) {
      if (attribs[a] < 0) continue;
      // The last argument is a byte offset into the buffer bound at this moment, so the bind above
      // has to come first.
      glVertexAttribPointer(static_cast<GLuint>(attribs[a]), sizes[a], GL_FLOAT, GL_FALSE, mesh_model::kStride,
                            reinterpret_cast<const void*>(offsets[a]));
      glEnableVertexAttribArray(static_cast<GLuint>(attribs[a]));
    }
    glDrawArrays(GL_TRIANGLES, 0, part.numTriangles * 3);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
  }
  // Arrays left enabled would point into this model's buffers for the next program.
  for (int a = 1; a < 3; ++a)
    if (attribs[a] >= 0) glDisableVertexAttribArray(static_cast<GLuint>(attribs[a]));
}

void step(video_state& s, double dtMs) {
  const adkit::motion m = s.sensor.read();
  if (m.present) {
    if (auto b = s.backdrop.lock()) b->position.x += kBackdropShift * m.y;
    if (auto f = s.far.lock()) f->position.x += kFarShift * m.y;
    if (auto n = s.near.lock()) n->position.x += kNearShift * m.y;
  }
  // The targets outlive the release, so the model goes on turning toward the last dragged angle
  // after the finger is lifted.
  if (s.targets)
    if (auto o = s.outer.lock()) {
      o->rotate.x = adkit::approach::inertialNoSnap.step(o->rotate.x, s.targets->x, dtMs);
      o->rotate.y = adkit::approach::inertialNoSnap.step(o->rotate.y, s.targets->y, dtMs);
    }
  requestRepaint();
}

void zoomTo(object& node, double to) {
  node.anim.animate(
      node,
      {.to = {{node.scale.x, to}, {node.scale.y, to}, {node.scale.z, to}}, .time = kZoomMs, .ease = ease::inOutQuad});
}

// The callbacks keep a bare pointer to `outer` because they are stored in that node, and a weak
// one to the state. Drag and release answer false unless a press has hit the box.
void setTouch(object& outer, const std::shared_ptr<video_state>& state) {
  const std::weak_ptr<video_state> weak = state;
  outer.relativePress = [weak, self = &outer](double x, double y) {
    auto s = weak.lock();
    if (!s || !self->hit(x, y)) return false;
    s->selected = held_mark{x, y, self->rotate.x, self->rotate.y};
    // Stops a zoom still running from an earlier release, which would write the same scale fields.
    self->anim.stop();
    zoomTo(*self, s->zoom);
    return true;
  };
  outer.relativeDrag = [weak](double x, double y) {
    auto s = weak.lock();
    if (!s || !s->selected) return false;
    const held_mark& h = *s->selected;
    // Vertical movement turns about x and horizontal about y. Both are divided by the screen's
    // width, so equal distances turn equally: a drag of half the width to the right sets y to its
    // pressed value minus pi / 2.
    s->targets = vec3{h.rotatex - kPi * (y - h.y) / screenWidth, h.rotatey - kPi * (x - h.x) / screenWidth, 0};
    return true;
  };
  outer.relativeRelease = [weak, self = &outer](double, double) {
    auto s = weak.lock();
    if (!s || !s->selected) return false;
    self->anim.stop();
    zoomTo(*self, 1);
    s->selected.reset();
    if (auto inner = s->inner.lock()) {
      // A leg started while the model is held does nothing, so the mark must be cleared before
      // these two calls.
      hoverLeg(*inner, 0, heldTest(weak));
      wiggleLeg(*inner, heldTest(weak));
    }
    return true;
  };
}

std::shared_ptr<object> buildVideoShowroom() {
  const auto params = adkit::ad_params::read(kTemplate, adkit::param_file::settingsValues);
  const std::string direction = params.text("direction", "up").value_or("up");
  const double entryMs = params.durationMs("entrytime", 1500);
  auto state = std::make_shared<video_state>();
  // The setting is in thousandths: 1500 gives a zoom of 1.5.
  state->zoom = params.number("zoomscale", 1500, 1, 100000) / 1000;

  auto root = object::create("video showroom");
  state->backdrop = root->add(picture(params.picture("bgimage", "bg.jpg").value_or("")));
  for (int k = 0; k < kIcons; ++k) {
    char name[16];
    std::snprintf(name, sizeof name, "Icon%02d.png", k);
    state->icons.push_back(picture(name));
  }
  // The far plate is added before the near one, so the near icons lie in front of it.
  auto far = root->add(object::create("plate b"));
  auto near = root->add(object::create("plate a"));
  state->far = far;
  state->near = near;
  layOutPlate(*near, state->icons, true);
  layOutPlate(*far, state->icons, false);
  std::shared_ptr<quad> top = root->add(picture("Top.png"));
  // y grows downward from the centre: on a screen 960 high, a picture 100 high is centred at -480
  // + 50 = -430.
  top->position.y = -screenHeight / 2 + top->size.height / 2;
  std::shared_ptr<quad> bottom = root->add(picture("Bottom.png"));
  bottom->position.y = screenHeight / 2 - bottom->size.height / 2;

  // Three nested boxes keep the motions apart: the outer takes zoom and drag, the middle the entry
  // flight and spin, the inner the hover and wiggle. On one node they would overwrite each other's
  // position and rotation.
  auto outer = root->add(object::create("itemcontainer 1", kBoxSide, kBoxSide));
  auto entering = outer->add(object::create("itemcontainer 2", kBoxSide, kBoxSide));
  auto inner = entering->add(object::create("itemcontainer 2", kBoxSide, kBoxSide));
  state->outer = outer;
  state->inner = inner;
  auto model = inner->add(mesh::create(std::string(adkit::names::kShowroomModel)));
  // The fixed quarter turn and base scale sit on the mesh itself, leaving the containers free to
  // rest at rotation 0 and scale 1.
  model->rotate = vec3{-kPi / 2, 0, 0};
  model->scale = vec3{kBaseScale, kBaseScale, kBaseScale};
  const std::weak_ptr<video_state> weak = state;
  model->preDraw = [weak, self = model.get()](double) {
    if (auto s = weak.lock()) mesh_depth::drawWithDepth([&] { drawModel(*self, *s); });
  };
  setTouch(*outer, state);

  state->movie = video::create(std::string(adkit::names::kShowroomVideo));
  state->movie->visible = false;
  if (state->movie->player) state->movie->player->setLooping(true);

  const entry_start start = entryFrom(direction);
  entering->position = start.position;
  entering->rotate = start.rotation;
  std::weak_ptr<object> weakInner = inner;
  // Spin and flight are separate animations because they end apart: with the default 1500 ms
  // flight the hover starts while the spin runs on to 4000 ms, and only then does the wiggle
  // begin.
  entering->anim.animate(*entering, {.to = {{entering->rotate.x, 0}, {entering->rotate.y, 0}, {entering->rotate.z, 0}},
                                     .time = kEntrySpinMs,
                                     .ease = ease::outElastic,
                                     .onComplete = [weak, weakInner] {
                                       if (auto i = weakInner.lock()) wiggleLeg(*i, heldTest(weak));
                                     }});
  entering->anim.animate(*entering, {.to = {{entering->position.x, 0}, {entering->position.y, kEntryEndY}},
                                     .time = entryMs,
                                     .ease = ease::outQuad,
                                     .onComplete = [weak, weakInner] {
                                       if (auto i = weakInner.lock()) hoverLeg(*i, 0, heldTest(weak));
                                     }});

  state->sensor.start(sensors2::GYROSCOPE);
  // This capture is the strong one that owns the state after the builder returns; the other
  // callbacks hold it weakly.
  root->step = [state](double dtMs) { step(*state, dtMs); };
  // The icons and the movie are outside the tree, so they are unloaded by hand here. Clearing them
  // makes a second call harmless, and a later draw would find no movie and go untextured.
  root->unload = [weak] {
    auto s = weak.lock();
    if (!s) return;
    for (auto& icon : s->icons) icon->unloadtree();
    s->icons.clear();
    if (s->movie) s->movie->unloadtree();
    s->movie.reset();
  };
  return root;
}

}  // namespace

void registerVideoShowroom() { adkit::registerAdTemplate(kVideoShowroomMd5, buildVideoShowroom); }

}  // namespace zt::showroom
