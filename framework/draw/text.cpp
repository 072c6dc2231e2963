/*
 * Renders a line of text into a luminance texture and draws it as a tinted quad. settext measures,
 * renders into coverage_, uploads and sets the node's size; preDraw only binds the result and
 * sends colour and matrices. So a new colour shows at the next draw, while a new font or fontsize
 * waits for a settext call. The program is shared between texts, whereas a text owns its texture;
 * after unload, settext only stores the string and the draw is skipped.
 */
#include "framework/draw/text.h"

#include <algorithm>
#include <optional>

#include "framework/core/draw_path.h"
#include "framework/core/gl_state.h"
#include "framework/core/log.h"
#include "framework/core/scene.h"
#include "framework/draw/picture.h"
#include "framework/draw/shader_texts.h"

namespace zt {
namespace {

struct Locations {
  GLint texture = -1, color = -1, projection = -1, view = -1, model = -1;
};

struct Program {
  std::optional<GlProgramRecord> record;
  Locations locations;
};

// Built when the first text is made in a GL context.
const Program& program() {
  static ProgramSlot<Program> slot([] {
    Program out;
    auto loaded = effect_helper2::loadProgram(shaderText("text.vert"), shaderText("text.frag"),
                                              {"a_position", "a_tex_coordinate"},
                                              {"u_texture", "u_model", "u_view", "u_projection", "u_color"});
    if (!loaded.record) {
      log("ERROR: text program: ", loaded.message);
      return out;
    }
    const GlProgramRecord& p = *loaded.record;
    out.locations = {p.handle("u_texture"), p.handle("u_color"), p.handle("u_projection"), p.handle("u_view"),
                     p.handle("u_model")};
    // The locations are read before this move, as p refers to the record being moved from.
    out.record = std::move(loaded.record);
    return out;
  });
  return slot.get();
}

const Locations& locations() { return program().locations; }

// A bitmap wider or taller than GL takes cannot be uploaded; such a text is cut there.
int maxTextureSide() {
  static const int side = [] {
    GLint v = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &v);
    // Falls back to 2048 when the query leaves v at 0; the answer is kept for the whole process.
    return v > 0 ? static_cast<int>(v) : 2048;
  }();
  return side;
}

}  // namespace

const GlProgramRecord* textProgram() {
  const Program& p = program();
  return p.record ? &*p.record : nullptr;
}

text::text(std::string initial, double sizePx, host::FontRef face, const colour_arg& colourArg)
    : quad("text(" + initial + "," + numberText(sizePx) + ")", 1, 1) {
  glProgram = textProgram();
  checkGlError("text 1");
  GLuint name = 0;
  glGenTextures(1, &name);
  texture_ = adoptTexture(name, identifier);
  texture_id = texture_;
  fontsize = sizePx;
  font = std::move(face);
  // Texture, fontsize and font must be set by now: settext uses all three, and replaces the 1 x 1
  // size given to quad.
  settext(std::move(initial));
  if (const Colour* record = std::get_if<Colour>(&colourArg)) {
    color = *record;
  } else if (const std::string* hex = std::get_if<std::string>(&colourArg)) {
    // A string that parseColour rejects becomes black.
    color = parseColour(*hex).value_or(Colour{});
  }
  update();
  checkGlError("text 2");

  drawsOnlyItself = true;
  preDraw = [this](double) {
    const Locations& l = locations();
    if (!glProgram || !texture_id) return;
    gl_state::useProgram(glProgram->program);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_id);
    glUniform1i(l.texture, 0);
    glUniform4f(l.color, static_cast<float>(color.red), static_cast<float>(color.green), static_cast<float>(color.blue),
                static_cast<float>(absolutealpha()));
    glUniformMatrix4fv(l.projection, 1, GL_FALSE, projectionMat4.data());
    glUniformMatrix4fv(l.view, 1, GL_FALSE, viewMat4->data());
    glUniformMatrix4fv(l.model, 1, GL_FALSE, quadModelMat4.data());
    effect_helper2::drawQuad(*glProgram);
  };
  unload = [this] {
    // texture_ owns the GL name and texture_id mirrors it; both are cleared together, or a later
    // draw would bind a name no longer owned.
    texture_.reset();
    texture_id = 0;
  };
}

void text::appendDrawInputs(std::vector<float>& out) const {
  out.push_back(static_cast<float>(color.red));
  out.push_back(static_cast<float>(color.green));
  out.push_back(static_cast<float>(color.blue));
}

// The parameter is taken by value, so content is copied before settext moves the copy back into
// it.
void text::settext() { settext(content); }

void text::settext(std::string shown) {
  content = std::move(shown);
  if (!texture_id) return;                  // unloaded: nothing to render into
  setPictureTextureParameters(texture_id);  // binds it on unit 0
  host::Fonts& fonts = *host::platform().fonts;
  const host::TextMetrics m = fonts.measure(content, font, fontsize);
  // A measured side of 0 becomes 1, so the texture has at least one texel.
  int width = m.width > 0 ? m.width : 1;
  int height = m.height > 0 ? m.height : 1;
  if (width > maxTextureSide() || height > maxTextureSide()) {
    log("ERROR: text larger than a texture, cut: ", width, "x", height, " ", identifier);
    width = std::min(width, maxTextureSide());
    height = std::min(height, maxTextureSide());
  }
  // assign zeroes the whole buffer as well as resizing it, so nothing of the previous text
  // remains.
  coverage_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  fonts.render(content, 0, m.baseline, font, fontsize, {coverage_.data(), width, height, 1, width});
  baseline = m.baseline;
  // Rows are packed without padding. Under GL's default alignment of 4, a row 5 pixels wide would
  // be taken as 8 bytes, slanting the text and reading past the buffer.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE, width, height, 0, GL_LUMINANCE, GL_UNSIGNED_BYTE, coverage_.data());
  checkGlError("text, settext");
  draw_path::textureChanged(texture_id);
  ++renders;
  size = size2{static_cast<double>(width), static_cast<double>(height)};
}

}  // namespace zt
