/*
 * Draws a flat coloured quad, leaving out pixels that a covering node or the cleared screen makes
 * needless. The constructor builds the shared program and installs preDraw, which at each draw
 * asks shapeThisFrame for the whole quad, its edge band or nothing, then sends uniforms and
 * vertices. When a condition for leaving pixels out does not hold, shapeThisFrame falls back to
 * the whole quad, since a wrong band would leave a hole on screen. parseColour stands apart and
 * reads the hex form of a colour.
 */
#include "framework/draw/rectangle.h"

#include <algorithm>
#include <iterator>

#include "framework/core/draw_path.h"
#include "framework/core/gl_state.h"
#include "framework/core/globals.h"
#include "framework/core/log.h"
#include "framework/draw/effect_helper2.h"
#include "framework/draw/shader_texts.h"

namespace zt {
namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

struct Program {
  GLuint program = 0;
  GLint position = -1, projection = -1, view = -1, model = -1, alpha = -1, red = -1, green = -1, blue = -1;
};

// Built when the first rectangle is made in a GL context.
const Program& program() {
  static ProgramSlot<Program> slot([] {
    auto loaded =
        effect_helper2::loadProgram(shaderText("rectangle.vert"), shaderText("rectangle.frag"), {"a_position"},
                                    {"u_projection", "u_view", "u_model", "u_alpha", "u_red", "u_green", "u_blue"});
    Program out;
    if (!loaded.record) {
      log("ERROR: rectangle program: ", loaded.message);
      return out;
    }
    const GlProgramRecord& r = *loaded.record;
    out = {r.program,          r.handle("a_position"), r.handle("u_projection"),
           r.handle("u_view"), r.handle("u_model"),    r.handle("u_alpha"),
           r.handle("u_red"),  r.handle("u_green"),    r.handle("u_blue")};
    return out;
  });
  return slot.get();
}

std::string sideText(double side) { return side < 0 ? std::string("nil") : numberText(side); }

// How far the band's inner edge reaches under the cover, logical pixels: the two edges come
// from different matrices, and a seam between them would show what lies beneath.
constexpr double kBandOverlap = 5;

// The view less a sliver: a full-screen quad lands on its edges give or take float rounding.
const draw_path::ndc_rect kViewportInside{-0.9999, 0.9999, -0.9999, 0.9999, true};

bool same(const vec3& a, const vec3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

}  // namespace

rectangle::rectangle(double width, double height, Colour colour)
    : quad("rectangle(" + sideText(width) + "x" + sideText(height) + ")", width, height), color(colour) {
  blend = false;
  drawsOnlyItself = true;
  program();
  preDraw = [this](double) {
    const Program& p = program();
    if (!p.program) return;
    // Its own copy of the quad's positions, as the unit quad is shared with textured drawables.
    static const float positions[16] = {-1, -1, 0, 0, 1, -1, 1, 0, -1, 1, 0, 1, 1, 1, 1, 1};
    const shape drawn = shapeThisFrame();
    if (drawn == shape::nothing) return;
    // The band: inner and outer corners in turn, wound as the whole quad is.
    float band[20];
    if (drawn == shape::band) {
      // Corners run from -1 to 1, so a logical pixel is 2 / side. For 200 x 100 with ring 20 the
      // inner edge lies 25 in: ix = 1 - 50 / 200 = 0.75 and iy = 1 - 50 / 100 = 0.5. The first
      // pair of corners comes again at the end to close the strip.
      const float ix = static_cast<float>(1 - 2 * (ring + kBandOverlap) / size.width);
      const float iy = static_cast<float>(1 - 2 * (ring + kBandOverlap) / size.height);
      const float corners[20] = {-ix, -iy, -1, -1, ix, -iy, 1, -1, ix, iy, 1, 1, -ix, iy, -1, 1, -ix, -iy, -1, -1};
      std::copy(std::begin(corners), std::end(corners), band);
    }
    gl_state::useProgram(p.program);
    glUniform1f(p.red, static_cast<float>(color.red));
    glUniform1f(p.green, static_cast<float>(color.green));
    glUniform1f(p.blue, static_cast<float>(color.blue));
    glUniform1f(p.alpha, static_cast<float>(absolutealpha()));
    glUniformMatrix4fv(p.projection, 1, GL_FALSE, projectionMat4.data());
    glUniformMatrix4fv(p.view, 1, GL_FALSE, viewMat4->data());
    glUniformMatrix4fv(p.model, 1, GL_FALSE, quadModelMat4.data());
    // With buffer 0 bound, the attribute pointers are addresses in client memory that glDrawArrays
    // reads, so band is declared outside the branch that fills it and lives until the draw.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glEnableVertexAttribArray(static_cast<GLuint>(p.position));
    if (drawn == shape::band) {
      glVertexAttribPointer(static_cast<GLuint>(p.position), 2, GL_FLOAT, GL_FALSE, 8, band);
      // For ix 0.75 and iy 0.5 the share is 1 - 0.375 = 0.625 of the quad; the two minus signs
      // cancel.
      draw_path::drawIssued(draw_path::fill::flat,
                            1 - static_cast<double>(band[0]) * band[1]);  // the band: the whole less the inside
      glDrawArrays(GL_TRIANGLE_STRIP, 0, 10);
    } else {
      glVertexAttribPointer(static_cast<GLuint>(p.position), 2, GL_FLOAT, GL_FALSE, 16, positions);
      draw_path::drawIssued(draw_path::fill::flat);
      glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }
  };
}

rectangle::shape rectangle::shapeThisFrame() const {
  if (!draw_path::enabled()) return shape::whole;
  const double a = absolutealpha();
  // Opaque black over the whole screen as its first draw writes what the clear wrote.
  if (color.red == 0 && color.green == 0 && color.blue == 0 && a == 1 && draw_path::screenUntouched()) {
    const draw_path::ndc_rect r = draw_path::ndcRect(*this);
    if (r.axisAligned && r.contains(kViewportInside)) {
      ++draw_path::stats().clearFillSkipped;
      return shape::nothing;
    }
  }
  if (ring <= 0) return shape::whole;
  const std::shared_ptr<object> cover = ringCover.lock();
  // The cover has to hide the middle by itself in this frame: gone, hidden, under another parent,
  // translucent or animated, it cannot stand in for the pixels left out.
  if (!cover || cover->parent != parent || !cover->visible || !cover->drawsOpaque() || cover->anim.animations() != 0)
    return shape::whole;
  // The comparisons are exact: for 200 x 100 and ring 20 the cover must be 160 x 60. The last test
  // keeps the inner edges from meeting: 2 * 25 = 50 is below the shorter side, 100; otherwise ix
  // or iy would fall to 0 or less.
  if (!same(cover->position.value(), position.value()) || !same(cover->scale.value(), scale.value()) ||
      !same(cover->rotate.value(), rotate.value()) || cover->size.width != size.width - 2 * ring ||
      cover->size.height != size.height - 2 * ring || 2 * (ring + kBandOverlap) >= std::min(size.width, size.height))
    return shape::whole;
  const draw_path::ndc_rect r = draw_path::ndcRect(*this);
  if (!r.axisAligned) return shape::whole;
  // The ring as a share of each side, carried over to screen coordinates. Centred on a 160 x 60
  // screen, a 200 x 100 frame with ring 20 spans -1.25 to 1.25 across; fx = 0.1 of 2.5 moves each
  // edge in by 0.25, so the inside runs from -1 to 1. The height works out alike, the band is off
  // screen and nothing is drawn.
  const double fx = ring / size.width, fy = ring / size.height;
  const double w = r.right - r.left, h = r.top - r.bottom;
  const draw_path::ndc_rect inner{r.left + w * fx, r.right - w * fx, r.bottom + h * fy, r.top - h * fy, true};
  return inner.contains(kViewportInside) ? shape::nothing : shape::band;
}

void rectangle::appendDrawInputs(std::vector<float>& out) const {
  out.push_back(static_cast<float>(color.red));
  out.push_back(static_cast<float>(color.green));
  out.push_back(static_cast<float>(color.blue));
  out.push_back(static_cast<float>(ring));
}

// "#FF8000" gives 1, 128 / 255 = 0.502 and 0. The length is tested first, so indexes 1 to 6 exist;
// hex letters may be in either case.
std::optional<Colour> parseColour(std::string_view text) {
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  double channel[3];
  for (int i = 0; i < 3; ++i) {
    const int hi = hexDigit(text[1 + 2 * i]), lo = hexDigit(text[2 + 2 * i]);
    if (hi < 0 || lo < 0) return std::nullopt;
    channel[i] = (hi * 16 + lo) / 255.0;
  }
  return Colour{channel[0], channel[1], channel[2]};
}

}  // namespace zt
