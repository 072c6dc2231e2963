// What the picture drawables (image, image_cropped, circle, the buttons) share: the
// picture source and its loading order (a bitmap in memory, the open ad package, the
// documents folder, the resources), the texture set-up, the grey placeholder of a failed
// load, and each class's program with its locations looked up once. Application thread,
// with the GL context current.
#pragma once

#include <GLES2/gl2.h>

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "framework/core/documents_path.h"
#include "framework/draw/effect_helper2.h"
#include "platform/bitmaps.h"

namespace zt {

class quad;
class rectangle;

// A picture to load: a resource or package entry name, a documents file, or a bitmap in
// memory (not owned: used during the constructor only).
class picture_source {
 public:
  picture_source(const char* name) : value_(std::string(name)) {}
  picture_source(std::string name) : value_(std::move(name)) {}
  picture_source(documents_path path) : value_(std::move(path)) {}
  picture_source(const host::Bitmap& bitmap) : value_(&bitmap) {}

  // The source as logs and identifiers show it: the name, the documents file name, or
  // "bitmap".
  std::string text() const;
  const host::Bitmap* bitmap() const;
  const documents_path* document() const { return std::get_if<documents_path>(&value_); }

 private:
  std::variant<std::string, documents_path, const host::Bitmap*> value_;
};

struct loaded_picture {
  std::optional<host::Bitmap> decoded;
  const host::Bitmap* bitmap = nullptr;  // `decoded`, or the caller's bitmap; null: failure
  std::string identifier;                // family + "(" + where + "," + WxH + ")"
};

// The picture source order; `allowBitmap` false for members without the bitmap case.
loaded_picture loadPicture(const picture_source& source, const std::string& family, bool allowBitmap = true);

// After the director's shared texture creation: sets clamp-to-edge and linear filtering on `texture` (binding it on
// unit 0).
void setPictureTextureParameters(GLuint texture);

// True when every pixel of the bitmap has alpha 255 (such a picture may draw without
// blending at full alpha); scanned once where the picture is loaded.
bool whollyOpaque(const host::Bitmap& bitmap);

// The opaque grey (0.3) rectangle a drawable returns in place of a picture that failed.
std::shared_ptr<rectangle> picturePlaceholder(double width, double height);

// A class's program and the locations its draw sets; `program` 0 when it failed to build
// (logged once as "ERROR: <family> program: <message>").
struct picture_program {
  GlProgramRecord record;
  GLint projection = -1, view = -1, model = -1, alpha = -1, texture = -1;
  GLint extra[4] = {-1, -1, -1, -1};  // the class's own uniforms, in the order asked for
};
picture_program buildPictureProgram(const std::string& family, const char* vertexName, const char* fragmentName,
                                    const std::vector<std::string>& extraUniforms);

// Binds `texture` on unit 0 and sets the uniforms every textured member sets, in order:
// u_texture, u_alpha; then the caller sets its own and calls finishPictureDraw.
void beginPictureDraw(const picture_program& p, GLuint texture, double alpha);
// The three matrices from the node and the unit quad.
void finishPictureDraw(const picture_program& p, const quad& node);

}  // namespace zt
