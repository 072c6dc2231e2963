// fonts2: a second binding of the host's font service, which no component of the app
// loads yet: style constants, the default and system faces, faces from the application
// resources only, styled copies, character counting, drawing into a bitmap and measuring
// (a text is measured followed by one blank). Application thread.
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "framework/core/documents_path.h"
#include "platform/bitmaps.h"
#include "platform/fonts.h"

namespace zt {

class fonts2 {
 public:
  static constexpr int NORMAL = host::kFontNormal;
  static constexpr int BOLD = host::kFontBold;
  static constexpr int ITALIC = host::kFontItalic;

  // Made once and reused.
  static host::FontRef defaultFont();
  static host::FontRef systemFont(std::string_view name, int style = NORMAL);

  struct Loaded {
    host::FontRef font;
    std::string message;  // why there is no face
  };
  // A resource name loads; a documents file gives nothing and
  // "Only loading from resources is supported right now."
  static Loaded loadFont(const std::variant<std::string, documents_path>& path);
  static host::FontRef copyWithStyle(const host::FontRef& font, int style);
  static int getCharacterCount(std::string_view text, const host::FontRef& font, double size, double width);
  static void renderText(std::string_view text, double x, double y, const host::FontRef& font, double size,
                         host::Bitmap& bitmap, int32_t colour = -1);
  static host::TextMetrics measureText(std::string_view text, const host::FontRef& font, double size);
  // `length` characters from character `start`, counted from 1.
  static host::TextMetrics measureSubText(std::string_view text, int start, int length, const host::FontRef& font,
                                          double size);
};

}  // namespace zt
