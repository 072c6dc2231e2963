// The font service on FreeType and HarfBuzz: faces from font files among the application
// resources (the bytes stay in memory with the face), shaped measuring, coverage rendering
// with sub-pixel pen positions, styled copies (the family's own bold or italic file when
// the resources hold "<family>-Bold.ttf" / "<family>-Italic.ttf", else synthetic), and
// the HTML layout service on top (html_parse + html_layout). Application thread only;
// a face may outlive the service (each holds the FreeType library it was made with).
#pragma once

#include <memory>

#include "platform/fonts.h"
#include "platform/platform.h"

namespace zt::host {

class FreetypeFonts final : public Fonts {
 public:
  // `files`: where font files are read from; nullptr reads the installed platform's
  // resources at each load. `defaultName` is the resource of the default face.
  explicit FreetypeFonts(const Files* files = nullptr, std::string defaultName = "Roboto-Regular.ttf");
  ~FreetypeFonts() override;
  FreetypeFonts(const FreetypeFonts&) = delete;
  FreetypeFonts& operator=(const FreetypeFonts&) = delete;

  FontRef loadFont(std::string_view resourceName) override;
  FontRef defaultFont() override;
  FontRef systemFont(std::string_view family, int style) override;
  FontRef copyWithStyle(const FontRef& font, int style) override;
  TextMetrics measure(std::string_view text, const FontRef& font, double sizePx) override;
  void render(std::string_view text, double x, double baselineY, const FontRef& font, double sizePx,
              const PixelTarget& target, int32_t packedColour = kPackedWhite) override;
  int characterCount(std::string_view text, const FontRef& font, double sizePx, double widthPx) override;
  HtmlLayout layoutHtml(std::string_view html, int32_t fgColor, int32_t bgColor, double widthPx, double textSizePx,
                        double lineSpacing, const FontPair& fonts) override;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace zt::host
