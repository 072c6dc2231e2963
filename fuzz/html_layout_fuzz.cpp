// HTML text through the font service's layout: html_parse, then line breaking with real
// FreeType/HarfBuzz measuring of the Roboto faces. The first bytes choose the width, text
// size and line spacing within the ranges the widgets use; the rest is the HTML.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "host/common/disk_files.h"
#include "host/common/freetype_fonts.h"

namespace {

struct Fixture {
  zt::host::DiskFiles files{ZT_FUZZ_FONT_DIR, "/nonexistent"};
  zt::host::FreetypeFonts fonts{&files};
  zt::host::FontPair pair;

  Fixture() {
    zt::fuzz::installQuiet({.files = &files, .fonts = &fonts});
    pair.normal = fonts.loadFont("Roboto-Regular.ttf");
    pair.bold = fonts.loadFont("Roboto-Bold.ttf");
    if (!pair.normal) __builtin_trap();  // no font: every run would test nothing
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Fixture fx;
  zt::fuzz::ByteReader in(data, size);
  const double width = in.range(1, 255) * 4.0;    // 4..1020 px
  const double textSize = in.range(4, 67);        // px
  const double spacing = in.range(5, 30) / 10.0;  // 0.5..3
  const bool boldFace = in.byte() & 1;
  const std::string_view html = in.rest();

  const zt::host::FontPair fonts = boldFace ? fx.pair : zt::host::FontPair{fx.pair.normal, nullptr};
  const zt::host::HtmlLayout layout =
      fx.fonts.layoutHtml(html, zt::host::kPackedWhite, 0, width, textSize, spacing, fonts);
  // The first blocks' texts are measured again, as the text sprites do when they draw them.
  size_t blocks = 0;
  for (const auto& line : layout.lines) {
    for (const auto& block : line.blocks) {
      if (blocks++ < 64) (void)fx.fonts.measure(block.text, block.font, block.fontSize);
    }
  }
  return 0;
}
