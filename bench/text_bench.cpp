// Text costs: one 40-character line measured and rendered into a coverage bitmap by the
// font service and by the text sprite (with its upload), 2 KB of HTML laid out, hostile
// 100 KB HTML laid out; against the floor: HarfBuzz shaping plus FreeType rasterising of
// the same line called directly. Each fails when its work gave nothing (no pixels, no
// lines, no glyphs) or, for the sprite, on a GL error.
#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <string>
#include <vector>

#include "bench/support/bench_host.h"
#include "framework/draw/text.h"
#include "host/common/disk_files.h"
#include "host/common/freetype_fonts.h"

namespace {

const std::string kLine = "Lennujaam: väljumine 14:35, värav 12 õ ž";  // 40 characters
constexpr double kSizePx = 40;

std::string resources() { return std::string(ZT_BENCH_BINARY_DIR) + "/resources"; }

zt::host::FreetypeFonts& fonts() {
  static zt::host::DiskFiles files(resources(), "/tmp/zt-bench-docs");
  static zt::host::FreetypeFonts f(&files);
  return f;
}

void BM_TextLine_MeasureAndRender(benchmark::State& state) {
  auto face = fonts().loadFont("Roboto-Regular.ttf");
  std::vector<uint8_t> pixels;
  for (auto _ : state) {
    const zt::host::TextMetrics m = fonts().measure(kLine, face, kSizePx);
    pixels.assign(static_cast<size_t>(m.width) * static_cast<size_t>(m.height), 0);
    fonts().render(kLine, 0, m.baseline, face, kSizePx, {pixels.data(), m.width, m.height, 1, 0});
    benchmark::DoNotOptimize(pixels.data());
  }
  size_t inked = 0;
  for (uint8_t p : pixels) inked += p > 128;
  zt::bench::workSucceeded(state, inked > 100, "rendering the line");
}
BENCHMARK(BM_TextLine_MeasureAndRender)->Unit(benchmark::kMicrosecond);

// The text sprite's settext: measure, render into its coverage bitmap, GL_LUMINANCE upload.
void BM_TextSprite_Settext(benchmark::State& state) {
  zt::host::HeadlessHost& host = zt::bench::benchHost({.widthPx = 16, .heightPx = 16, .resourcesRoot = resources()});
  const zt::host::Platform previous = zt::host::install(host.services());
  {
    auto sprite = zt::text::create(kLine, kSizePx, zt::host::platform().fonts->loadFont("Roboto-Regular.ttf"));
    const int rendersBefore = sprite->renders;
    for (auto _ : state) sprite->settext(kLine);
    if (zt::bench::glWorkSucceeded(state))
      zt::bench::workSucceeded(state,
                               sprite->texture_id != 0 && sprite->size.width > 100 &&
                                   sprite->renders == rendersBefore + static_cast<int>(state.iterations()),
                               "uploading the line");
  }
  zt::host::install(previous);
}
BENCHMARK(BM_TextSprite_Settext)->Unit(benchmark::kMicrosecond);

// The floor: shape once, load and render every glyph, no measuring and no blit.
void BM_TextLine_Floor_HarfBuzzShapePlusFreeTypeRender(benchmark::State& state) {
  FT_Library lib;
  FT_Init_FreeType(&lib);
  FT_Face face;
  if (FT_New_Face(lib, (resources() + "/Roboto-Regular.ttf").c_str(), 0, &face) != 0) {
    state.SkipWithError("no font");
    return;
  }
  FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(kSizePx * 64), 72, 72);
  hb_font_t* font = hb_ft_font_create_referenced(face);
  hb_buffer_t* buffer = hb_buffer_create();
  unsigned glyphs = 0;
  for (auto _ : state) {
    hb_buffer_clear_contents(buffer);
    hb_buffer_add_utf8(buffer, kLine.data(), static_cast<int>(kLine.size()), 0, static_cast<int>(kLine.size()));
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(font, buffer, nullptr, 0);
    unsigned n = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &n);
    glyphs = n;
    for (unsigned i = 0; i < n; ++i) {
      FT_Load_Glyph(face, info[i].codepoint, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP);
      FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL);
      benchmark::DoNotOptimize(face->glyph->bitmap.buffer);
    }
  }
  zt::bench::workSucceeded(state, glyphs >= 40, "shaping the line");
  hb_buffer_destroy(buffer);
  hb_font_destroy(font);
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
}
BENCHMARK(BM_TextLine_Floor_HarfBuzzShapePlusFreeTypeRender)->Unit(benchmark::kMicrosecond);

std::string html(size_t bytes) {
  std::string s;
  while (s.size() < bytes) s += "Tallinna <b>Lennart Meri</b> lennujaam &amp; sadam: väljumised, saabumised.<br>";
  return s.substr(0, bytes);
}

void BM_HtmlLayout_2KB(benchmark::State& state) {
  auto regular = fonts().loadFont("Roboto-Regular.ttf");
  auto bold = fonts().loadFont("Roboto-Bold.ttf");
  const std::string text = html(2048);
  size_t lines = 0;
  for (auto _ : state) {
    auto layout = fonts().layoutHtml(text, -1, 0, 410, 30, 1, {regular, bold});
    lines = layout.lines.size();
    benchmark::DoNotOptimize(layout);
  }
  state.counters["lines"] = static_cast<double>(lines);
  zt::bench::workSucceeded(state, lines > 10, "laying the HTML out");
}
BENCHMARK(BM_HtmlLayout_2KB)->Unit(benchmark::kMicrosecond);

void BM_HtmlLayout_Hostile100KB(benchmark::State& state) {
  auto regular = fonts().loadFont("Roboto-Regular.ttf");
  std::string word(100 * 1024, 'x');
  std::string nesting;
  while (nesting.size() < 100 * 1024) nesting += "<b><a";
  const std::string* inputs[] = {&word, &nesting};
  const std::string& text = *inputs[state.range(0)];
  size_t lines = 0;
  for (auto _ : state) {
    auto layout = fonts().layoutHtml(text, -1, 0, 410, 30, 1, {regular, nullptr});
    lines = layout.lines.size();
    benchmark::DoNotOptimize(layout);
  }
  state.counters["lines"] = static_cast<double>(lines);
  // The long word is broken over lines; the unclosed tags hold no text to lay out.
  if (state.range(0) == 0) zt::bench::workSucceeded(state, lines > 1, "laying the word out");
}
BENCHMARK(BM_HtmlLayout_Hostile100KB)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
