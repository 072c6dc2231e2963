/*
 * Turns a picture source into a bitmap, and holds the GL steps that textured quads have in common.
 * loadPicture picks one origin and decodes from it alone, so a failure there is not retried
 * elsewhere. A draw runs in a fixed order: beginPictureDraw makes the program current and sets
 * texture and alpha, the caller sets its extra uniforms, and finishPictureDraw sends the matrices
 * and draws. No other program may become current in between, as glUniform calls act on the current
 * one.
 */
#include "framework/draw/picture.h"

#include "framework/core/gl_state.h"
#include "framework/core/log.h"
#include "framework/core/quad.h"
#include "framework/core/scene.h"
#include "framework/core/zipfile.h"
#include "framework/draw/rectangle.h"
#include "framework/draw/shader_texts.h"
#include "platform/platform.h"

namespace zt {

std::string picture_source::text() const {
  if (const auto* name = std::get_if<std::string>(&value_)) return *name;
  if (const auto* path = std::get_if<documents_path>(&value_)) return path->filename;
  return "bitmap";
}

const host::Bitmap* picture_source::bitmap() const {
  const auto* b = std::get_if<const host::Bitmap*>(&value_);
  return b ? *b : nullptr;
}

namespace {
std::string sizeText(const host::Bitmap& b) { return numberText(b.width) + "x" + numberText(b.height); }
}  // namespace

loaded_picture loadPicture(const picture_source& source, const std::string& family, bool allowBitmap) {
  loaded_picture out;
  host::Bitmaps& bitmaps = *host::platform().bitmaps;
  // The result borrows the caller's bitmap here and leaves decoded empty; with allowBitmap false
  // it comes back with a null bitmap, just as a failed decode does.
  if (const host::Bitmap* given = source.bitmap()) {
    if (!allowBitmap) return out;
    out.bitmap = given;
    out.identifier = family + "(bitmap," + sizeText(*given) + ")";
    return out;
  }
  const std::string name = source.text();
  if (zipfile) {
    // While an ad builds its tree every picture comes from its package, whatever the name.
    if (auto bytes = zipfile->read(name)) out.decoded = bitmaps.decodeBytes(*bytes);
    if (out.decoded) out.identifier = family + "(zipfile," + name + "," + sizeText(*out.decoded) + ")";
  } else if (source.document() && host::platform().files->documentExists(name)) {
    out.decoded = bitmaps.decodeDocument(name);
    if (out.decoded) out.identifier = family + "(documents," + name + "," + sizeText(*out.decoded) + ")";
  } else {
    // The identifier here has no size and is set even when decoding fails, so a null bitmap, not
    // an empty identifier, tells of failure.
    out.decoded = bitmaps.decodeResource(name);
    out.identifier = family + "(" + name + ")";
  }
  if (out.decoded) out.bitmap = &*out.decoded;
  return out;
}

// The default minifying filter needs mipmaps, so a texture with one level would be incomplete
// without GL_LINEAR; ES 2.0 also wants clamping for sides that are not powers of two. The texture
// stays bound on unit 0, which text::settext relies on for its upload.
void setPictureTextureParameters(GLuint texture) {
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

std::shared_ptr<rectangle> picturePlaceholder(double width, double height) {
  return rectangle::create(width, height, {0.3, 0.3, 0.3});
}

picture_program buildPictureProgram(const std::string& family, const char* vertexName, const char* fragmentName,
                                    const std::vector<std::string>& extraUniforms) {
  std::vector<std::string> uniforms = {"u_texture", "u_alpha", "u_projection", "u_view", "u_model"};
  uniforms.insert(uniforms.end(), extraUniforms.begin(), extraUniforms.end());
  auto loaded = effect_helper2::loadProgram(shaderText(vertexName), shaderText(fragmentName),
                                            {"a_position", "a_tex_coordinate"}, uniforms);
  picture_program p;
  if (!loaded.record) {
    log("ERROR: ", family, " program: ", loaded.message);
    return p;
  }
  p.record = std::move(*loaded.record);
  p.texture = p.record.handle("u_texture");
  p.alpha = p.record.handle("u_alpha");
  p.projection = p.record.handle("u_projection");
  p.view = p.record.handle("u_view");
  p.model = p.record.handle("u_model");
  // There are four slots: a fifth name is still asked of loadProgram, but its location is not
  // kept.
  for (size_t i = 0; i < extraUniforms.size() && i < 4; ++i) p.extra[i] = p.record.handle(extraUniforms[i]);
  return p;
}

// Alpha is the last of each pixel's four bytes, so a 2 x 1 bitmap needs 8 bytes and has its alphas
// at 3 and 7. An empty picture or a buffer too short for its size gives false before any byte is
// read.
bool whollyOpaque(const host::Bitmap& bitmap) {
  const size_t pixels = static_cast<size_t>(bitmap.width) * static_cast<size_t>(bitmap.height);
  if (pixels == 0 || bitmap.rgba.size() < pixels * 4) return false;
  const uint8_t* p = bitmap.rgba.data();
  for (size_t i = 0; i < pixels; ++i)
    if (p[i * 4 + 3] != 255) return false;
  return true;
}

void beginPictureDraw(const picture_program& p, GLuint texture, double alpha) {
  gl_state::useProgram(p.record.program);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  glUniform1i(p.texture, 0);
  glUniform1f(p.alpha, static_cast<float>(alpha));
}

void finishPictureDraw(const picture_program& p, const quad& node) {
  glUniformMatrix4fv(p.projection, 1, GL_FALSE, node.projectionMat4.data());
  glUniformMatrix4fv(p.view, 1, GL_FALSE, node.viewMat4->data());
  glUniformMatrix4fv(p.model, 1, GL_FALSE, node.quadModelMat4.data());
  effect_helper2::drawQuad(p.record);
}

}  // namespace zt
