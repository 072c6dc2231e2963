/*
 * Passes text work on to the platform's font service, adding argument checks, clamping and offset
 * conversion. Between calls it keeps nothing but the default face.
 */
#include "framework/draw/fonts2.h"

#include "platform/platform.h"
#include "platform/utf8.h"

namespace zt {
namespace {

host::Fonts& service() { return *host::platform().fonts; }

}  // namespace

host::FontRef fonts2::defaultFont() {
  // Filled by the first call alone; later calls return that same face without asking the service
  // again.
  static host::FontRef face = service().defaultFont();
  return face;
}

host::FontRef fonts2::systemFont(std::string_view name, int style) { return service().systemFont(name, style); }

fonts2::Loaded fonts2::loadFont(const std::variant<std::string, documents_path>& path) {
  const std::string* name = std::get_if<std::string>(&path);
  if (!name) return {nullptr, "Only loading from resources is supported right now."};
  return {service().loadFont(*name), {}};
}

host::FontRef fonts2::copyWithStyle(const host::FontRef& font, int style) {
  return service().copyWithStyle(font, style);
}

int fonts2::getCharacterCount(std::string_view text, const host::FontRef& font, double size, double width) {
  return service().characterCount(text, font, size, width);
}

void fonts2::renderText(std::string_view text, double x, double y, const host::FontRef& font, double size,
                        host::Bitmap& bitmap, int32_t colour) {
  // Draws nothing when the buffer is short of four bytes per pixel: 10 by 10 needs 400. The casts
  // come before the multiplication so that it is not done in int.
  if (bitmap.rgba.size() < static_cast<size_t>(bitmap.width) * static_cast<size_t>(bitmap.height) * 4) return;
  service().render(text, x, y, font, size, {bitmap.rgba.data(), bitmap.width, bitmap.height, 4, bitmap.width * 4},
                   colour);
}

host::TextMetrics fonts2::measureText(std::string_view text, const host::FontRef& font, double size) {
  return service().measure(std::string(text) + " ", font, size);
}

host::TextMetrics fonts2::measureSubText(std::string_view text, int start, int length, const host::FontRef& font,
                                         double size) {
  // Clamped before the casts below, where a negative number would become a huge size_t.
  if (start < 1) start = 1;
  if (length < 0) length = 0;
  // substr counts bytes, so character positions become offsets first: start 2, length 3 asks for
  // those of 1 and 4. Unlike measureText, no blank is appended.
  const size_t from = utf8::codePointOffset(text, static_cast<size_t>(start - 1));
  const size_t to = utf8::codePointOffset(text, static_cast<size_t>(start - 1) + static_cast<size_t>(length));
  return service().measure(text.substr(from, to - from), font, size);
}

}  // namespace zt
