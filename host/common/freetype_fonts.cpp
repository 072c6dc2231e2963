/*
 * Turns text set in a resource's font into measurements, fitted character counts, blended pixels
 * and HTML lines. The text methods resolve a font reference to a `Face`, set its size, shape the
 * text with HarfBuzz into one buffer shared by all calls, and read the glyph positions back from
 * it. That order matters, because the face's size and the buffer both hold whatever the last call
 * left there. Lengths stay in 26.6 fixed point (64 units to a pixel) until a result is returned or
 * a glyph is placed.
 */
#include "host/common/freetype_fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <optional>
#include <string>

#include "host/common/html_layout.h"
#include "host/common/html_parse.h"
#include "platform/numbers.h"
#include "platform/utf8.h"

namespace zt::host {
namespace {

// Sizes outside this range are refused: FreeType fails or allocates without bound there.
constexpr double kMaxSizePx = 4096;

// NaN, infinite, zero and negative sizes fail as well, so what passes converts to 26.6 without
// overflow: at most 4096 * 64 = 262144.
bool usableSize(double px) { return std::isfinite(px) && px > 0 && px <= kMaxSizePx; }

// Held through shared_ptr by every face, because FT_Done_FreeType also destroys the faces still
// open and so has to run after the last of them has closed.
struct Library {
  FT_Library handle = nullptr;
  Library() { FT_Init_FreeType(&handle); }
  ~Library() {
    if (handle) FT_Done_FreeType(handle);
  }
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;
};

// One FreeType face paired with a HarfBuzz font over it. The constructor cannot report a failure,
// so `ok` must be checked before anything else is used. The current size is mutable state behind
// const methods: each user calls `setSize` first and relies on it only until the next call.
class Face final : public Font {
 public:
  Face(std::shared_ptr<Library> library, std::shared_ptr<const std::string> bytes, std::string name,
       std::string resource, int style, bool syntheticBold, bool syntheticItalic)
      : library_(std::move(library)),
        bytes_(std::move(bytes)),
        name_(std::move(name)),
        resource_(std::move(resource)),
        style_(style),
        syntheticBold_(syntheticBold),
        syntheticItalic_(syntheticItalic) {
    // FreeType reads from this memory for as long as the face is open and makes no copy, which is
    // why `bytes_` is kept as a member.
    if (FT_New_Memory_Face(library_->handle, reinterpret_cast<const FT_Byte*>(bytes_->data()),
                           static_cast<FT_Long>(bytes_->size()), 0, &face_) != 0) {
      face_ = nullptr;
      return;
    }
    // HarfBuzz takes its own reference to the FreeType face, so the destructor releases both: the
    // HarfBuzz font first, then this object's reference.
    hb_ = hb_ft_font_create_referenced(face_);
    // A file of a bold or italic cut is that style already.
    if (!syntheticBold && !syntheticItalic && style_ == kFontNormal) {
      // Bold is tested first, so a file flagged both bold and italic counts as bold.
      if (face_->style_flags & FT_STYLE_FLAG_BOLD)
        style_ = kFontBold;
      else if (face_->style_flags & FT_STYLE_FLAG_ITALIC)
        style_ = kFontItalic;
    }
  }
  ~Face() override {
    if (hb_) hb_font_destroy(hb_);
    if (face_) FT_Done_Face(face_);
  }
  Face(const Face&) = delete;
  Face& operator=(const Face&) = delete;

  const std::string& name() const override { return name_; }
  int style() const override { return style_; }

  bool ok() const { return face_ && hb_; }
  const std::string& resource() const { return resource_; }
  const std::shared_ptr<const std::string>& bytes() const { return bytes_; }

  // Sizes the face (the FreeType size and HarfBuzz's view of it) for the next call.
  bool setSize(double px) const {
    if (!usableSize(px)) return false;
    // FreeType and HarfBuzz are already at this size. `sizePx_` is stored only after a successful
    // change, and its initial -1 matches no usable size.
    if (px == sizePx_) return true;
    // At 72 dpi a point is a pixel, so 16 px is passed as 1024. The zero width means the same as
    // the height.
    if (FT_Set_Char_Size(face_, 0, static_cast<FT_F26Dot6>(std::lround(px * 64)), 72, 72) != 0) return false;
    // HarfBuzz keeps its own scale taken from the face; without this call it would go on shaping
    // with the previous size's advances.
    hb_ft_font_changed(hb_);
    sizePx_ = px;
    // The widening FT_GlyphSlot_Embolden applies, in 26.6 pixels.
    boldExtra_ = syntheticBold_ ? FT_MulFix(face_->units_per_EM, face_->size->metrics.y_scale) / 24 : 0;
    return true;
  }
  FT_Face ft() const { return face_; }
  hb_font_t* hb() const { return hb_; }
  // Extra advance per glyph in 26.6, zero unless the bold is synthetic: at 48 px the em is 3072
  // units, and 3072 / 24 = 128, or 2 px.
  FT_Pos boldExtra() const { return boldExtra_; }
  bool syntheticBold() const { return syntheticBold_; }
  bool syntheticItalic() const { return syntheticItalic_; }

 private:
  std::shared_ptr<Library> library_;  // faces must go before the library
  std::shared_ptr<const std::string> bytes_;
  std::string name_;
  // The file the face came from. A synthetic copy's name gains " bold" or " italic" but this does
  // not, so `copyWithStyle` can still derive the family from it.
  std::string resource_;
  int style_;
  bool syntheticBold_;
  bool syntheticItalic_;
  FT_Face face_ = nullptr;
  hb_font_t* hb_ = nullptr;
  mutable double sizePx_ = -1;
  mutable FT_Pos boldExtra_ = 0;
};

// The product of two 0..255 fractions, rounded to nearest: 200 and 128 give 25727 / 255 = 100.
// Multiplying by 255 returns the other value unchanged.
uint8_t mul255(unsigned a, unsigned b) { return static_cast<uint8_t>((a * b + 127) / 255); }

}  // namespace

// The shared state behind the service, and the measurer that HTML layout calls back into. Each
// `shape` overwrites `buffer`, so glyph pointers taken from it are valid only until the next one.
struct FreetypeFonts::Impl final : TextMeasurer {
  const Files* files;
  std::string defaultName;
  std::shared_ptr<Library> library = std::make_shared<Library>();
  hb_buffer_t* buffer = hb_buffer_create();
  std::map<std::string, FontRef, std::less<>> loaded;  // by resource name; faces are few
  // Keyed by source face and style. Entries are not removed from either map, so a face made here
  // keeps its address for as long as the key is in use.
  std::map<std::pair<const Font*, int>, FontRef> styled;
  FontRef defaultFace;
  bool defaultTried = false;

  Impl(const Files* f, std::string name) : files(f), defaultName(std::move(name)) {}
  ~Impl() override { hb_buffer_destroy(buffer); }
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  const Files& source() const { return files ? *files : *platform().files; }
  void logLine(const std::string& line) const { platform().log->write(line); }

  const Face* resolve(const FontRef& font) {
    // A Font of another implementation yields null, which callers treat like a face that could not
    // be loaded.
    if (font) return dynamic_cast<const Face*>(font.get());
    if (!defaultTried) {
      // Set before loading, so a missing default font is read and logged once here and not again
      // on every measurement.
      defaultTried = true;
      defaultFace = load(defaultName);
    }
    return defaultFace ? static_cast<const Face*>(defaultFace.get()) : nullptr;
  }

  FontRef load(std::string_view name) {
    if (auto it = loaded.find(name); it != loaded.end()) return it->second;
    auto bytes = source().readResource(name);
    // Failures are not cached: a later request for the same name reads the resource again.
    if (!bytes) {
      logLine("ERROR: font could not be loaded: " + std::string(name));
      return nullptr;
    }
    auto face = std::make_shared<Face>(library, std::make_shared<const std::string>(std::move(*bytes)),
                                       std::string(name), std::string(name), kFontNormal, false, false);
    if (!face->ok()) {
      logLine("ERROR: font could not be read: " + std::string(name));
      return nullptr;
    }
    loaded.emplace(std::string(name), face);
    return face;
  }

  // Shapes `text` with the face at its current size into `buffer`.
  unsigned shape(const Face& face, std::string_view text) {
    // Clearing also drops the direction, script and language of the previous text, which are then
    // guessed afresh from this one.
    hb_buffer_clear_contents(buffer);
    const int length = static_cast<int>(std::min<size_t>(text.size(), INT_MAX));
    hb_buffer_add_utf8(buffer, text.data(), length, 0, length);
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(face.hb(), buffer, nullptr, 0);
    return hb_buffer_get_length(buffer);
  }

  // Total advance in 26.6 pixels.
  FT_Pos advance26(const Face& face, std::string_view text) {
    const unsigned n = shape(face, text);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, nullptr);
    FT_Pos sum = 0;
    // The bold widening is added for every glyph exactly as `render` moves its pen, so measured
    // and drawn widths agree.
    for (unsigned i = 0; i < n; ++i) sum += pos[i].x_advance + face.boldExtra();
    return sum;
  }

  double advance(std::string_view text, const FontRef& font, double sizePx) override {
    const Face* face = resolve(font);
    if (!face || !face->setSize(sizePx)) return 0;
    return static_cast<double>(advance26(*face, text)) / 64.0;
  }

  void lineMetrics(const FontRef& font, double sizePx, double& ascender, double& descender) override {
    ascender = descender = 0;
    const Face* face = resolve(font);
    if (!face || !face->setSize(sizePx)) return;
    ascender = static_cast<double>(face->ft()->size->metrics.ascender) / 64.0;
    descender = static_cast<double>(face->ft()->size->metrics.descender) / 64.0;
  }

  // Blends an 8-bit coverage bitmap over the target with its corner at (left, top), clipped to the
  // target's edges. Four-channel pixels are treated as premultiplied RGBA; one-channel targets
  // take coverage alone and ignore the colour's red, green and blue.
  void blit(const FT_Bitmap& bitmap, int left, int top, const PixelTarget& target, uint32_t colour) {
    const unsigned a = (colour >> 24) & 0xFF, b = (colour >> 16) & 0xFF, g = (colour >> 8) & 0xFF, r = colour & 0xFF;
    const int stride = target.strideBytes > 0 ? target.strideBytes : target.width * target.channels;
    // In 64 bits: a glyph's corner may lie far enough off a large target that the
    // differences leave the int range.
    const int64_t rows = bitmap.rows, cols = bitmap.width;
    // Rows are clipped in the glyph's own coordinates: 10 rows at top -3 on a target 5 high give y
    // from 3 up to 8, landing on target rows 0 to 4.
    const int64_t y0 = std::max<int64_t>(0, -int64_t{top}), y1 = std::min<int64_t>(rows, int64_t{target.height} - top);
    const int64_t x0 = std::max<int64_t>(0, -int64_t{left}), x1 = std::min<int64_t>(cols, int64_t{target.width} - left);
    for (int64_t y = y0; y < y1; ++y) {
      // A negative pitch means the bottom row comes first in memory, so rows are then counted from
      // the other end.
      const uint8_t* src = bitmap.pitch >= 0 ? bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch
                                             : bitmap.buffer + static_cast<ptrdiff_t>(rows - 1 - y) * -bitmap.pitch;
      uint8_t* dst = target.pixels + static_cast<ptrdiff_t>(top + y) * stride;
      for (int64_t x = x0; x < x1; ++x) {
        const unsigned coverage = mul255(src[x], a);
        if (coverage == 0) continue;
        const unsigned keep = 255 - coverage;
        if (target.channels == 1) {
          uint8_t& d = dst[left + x];
          // The sum cannot pass 255, since the second term is at most `keep`. With coverage 64
          // over 100: 64 + mul255(100, 191) = 64 + 75 = 139.
          d = static_cast<uint8_t>(coverage + mul255(d, keep));
        } else {
          uint8_t* d = dst + static_cast<ptrdiff_t>(left + x) * 4;
          d[0] = static_cast<uint8_t>(mul255(r, coverage) + mul255(d[0], keep));
          d[1] = static_cast<uint8_t>(mul255(g, coverage) + mul255(d[1], keep));
          d[2] = static_cast<uint8_t>(mul255(b, coverage) + mul255(d[2], keep));
          d[3] = static_cast<uint8_t>(coverage + mul255(d[3], keep));
        }
      }
    }
  }
};

FreetypeFonts::FreetypeFonts(const Files* files, std::string defaultName)
    : impl_(std::make_unique<Impl>(files, std::move(defaultName))) {}

FreetypeFonts::~FreetypeFonts() = default;

FontRef FreetypeFonts::loadFont(std::string_view resourceName) { return impl_->load(resourceName); }

FontRef FreetypeFonts::defaultFont() {
  // Called for its side effect, the one-time load that fills `defaultFace`; the result stays null
  // if that load failed.
  impl_->resolve(nullptr);
  return impl_->defaultFace;
}

FontRef FreetypeFonts::systemFont(std::string_view family, int style) {
  // The host's own faces are the resources' families; an unknown family is the default
  // face, as phone systems answer.
  FontRef base;
  const std::string regular = std::string(family) + "-Regular.ttf";
  if (!family.empty() && impl_->source().resourceExists(regular)) base = loadFont(regular);
  if (!base) base = defaultFont();
  return style == kFontNormal ? base : copyWithStyle(base, style);
}

FontRef FreetypeFonts::copyWithStyle(const FontRef& font, int style) {
  const Face* face = impl_->resolve(font);
  if (!face) return nullptr;
  // For a null font, `resolve` above has just filled `defaultFace`, so it is non-null here.
  FontRef self = font ? font : impl_->defaultFace;
  if (style == face->style()) return self;
  if (auto it = impl_->styled.find({face, style}); it != impl_->styled.end()) return it->second;

  // "Roboto-Light.ttf" is of the family "Roboto", whose bold file is "Roboto-Bold.ttf".
  const std::string& resource = face->resource();
  // With no dot the whole name is the stem and the extension is empty; with no dash the whole stem
  // is the family, so "Title.ttf" leads to "Title-Bold.ttf".
  const size_t dot = resource.rfind('.');
  const std::string stem = resource.substr(0, dot);
  const std::string ext = dot == std::string::npos ? std::string() : resource.substr(dot);
  const size_t dash = stem.rfind('-');
  const std::string family = dash == std::string::npos ? stem : stem.substr(0, dash);
  const char* suffix = style == kFontBold ? "-Bold" : style == kFontItalic ? "-Italic" : "-Regular";
  const std::string candidate = family + suffix + ext;

  FontRef result;
  if (style == kFontNormal) {
    // Without a regular file in the family, the face's own file is loaded plain, which turns a
    // synthetic copy back into its source.
    result = impl_->load(impl_->source().resourceExists(candidate) ? candidate : resource);
  } else if (candidate != resource && impl_->source().resourceExists(candidate)) {
    result = impl_->load(candidate);
  } else if (style == kFontBold || style == kFontItalic) {
    // Reached when the family has no separate file for the style, or when the candidate is this
    // very file, whose flags did not report that style. The copy shares the font bytes but opens
    // its own FreeType face, so its size is independent.
    auto copy =
        std::make_shared<Face>(impl_->library, face->bytes(), resource + (style == kFontBold ? " bold" : " italic"),
                               resource, style, style == kFontBold, style == kFontItalic);
    if (copy->ok()) result = copy;
  }
  // Falls back to the unstyled face rather than to null, and leaves that out of the cache.
  if (!result) return self;
  impl_->styled.emplace(std::pair{face, style}, result);
  return result;
}

TextMetrics FreetypeFonts::measure(std::string_view text, const FontRef& font, double sizePx) {
  const Face* face = impl_->resolve(font);
  if (!face || !face->setSize(sizePx)) return {};
  const FT_Pos advance = impl_->advance26(*face, text);
  if (hb_buffer_get_length(impl_->buffer) == 0) return {};  // nothing to draw measures nothing
  const FT_Size_Metrics& m = face->ft()->size->metrics;
  // Rounded outwards so that the line's extent fits whole pixels: 950 and -250 units become 15 and
  // -4, a height of 19.
  const int ascender = static_cast<int>(std::ceil(static_cast<double>(m.ascender) / 64.0));
  const int descender = static_cast<int>(std::floor(static_cast<double>(m.descender) / 64.0));
  // A long text at a large size advances past what an int holds: it measures as the widest.
  return {numbers::clampedInt(std::ceil(static_cast<double>(std::max<FT_Pos>(advance, 0)) / 64.0)),
          ascender - descender, ascender};
}

void FreetypeFonts::render(std::string_view text, double x, double baselineY, const FontRef& font, double sizePx,
                           const PixelTarget& target, int32_t packedColour) {
  if (!target.pixels || target.width <= 0 || target.height <= 0 || (target.channels != 1 && target.channels != 4))
    return;
  if (!std::isfinite(x) || !std::isfinite(baselineY)) return;
  const Face* face = impl_->resolve(font);
  if (!face || !face->setSize(sizePx)) return;
  const unsigned n = impl_->shape(*face, text);
  const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(impl_->buffer, nullptr);
  const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(impl_->buffer, nullptr);
  FT_Face ft = face->ft();
  // Pen positions in 26.6 pixels, y down; glyphs land on sub-pixel positions.
  double penX = x * 64, penY = baselineY * 64;
  for (unsigned i = 0; i < n; ++i) {
    // HarfBuzz offsets point up while the target's y runs down, hence the subtraction.
    const double gx = penX + pos[i].x_offset, gy = penY - pos[i].y_offset;
    // The pen moves before any of the skips below, so a glyph that is not drawn still takes up its
    // space.
    penX += pos[i].x_advance + face->boldExtra();
    penY -= pos[i].y_advance;
    // Glyphs wholly outside the target are skipped before they are rasterised, so the pen
    // positions left (a caller's doubles) are within a few sizes of it.
    if (gx / 64 > target.width + sizePx || gx / 64 < -4 * sizePx) continue;
    if (gy / 64 > target.height + 4 * sizePx || gy / 64 < -4 * sizePx) continue;
    // After shaping, `codepoint` holds a glyph index, not a character. Each load refills the slot,
    // so the emboldening and slant below do not build up from glyph to glyph.
    if (FT_Load_Glyph(ft, info[i].codepoint, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) continue;
    FT_GlyphSlot slot = ft->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) continue;
    if (face->syntheticBold()) FT_Outline_Embolden(&slot->outline, face->boldExtra());
    // The slant shifts points by their height above the baseline, so it comes before the sub-pixel
    // move, which would otherwise alter that height.
    if (face->syntheticItalic()) FT_GlyphSlot_Oblique(slot);
    // Splits the position into a whole pixel and a remainder from 0 up to 64, for negative values
    // too: -10 gives pixel -1 and remainder 54. The outline is shifted by the remainder, downwards
    // for y, and the bitmap is placed by the whole pixel.
    const double ix = std::floor(gx / 64), iy = std::floor(gy / 64);
    FT_Outline_Translate(&slot->outline, static_cast<FT_Pos>(gx - ix * 64), -static_cast<FT_Pos>(gy - iy * 64));
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) continue;
    const std::optional<int> left = numbers::checkedInt(ix + slot->bitmap_left);
    const std::optional<int> top = numbers::checkedInt(iy - slot->bitmap_top);
    if (!left || !top) continue;  // only on a target nearly as wide or tall as an int holds
    impl_->blit(slot->bitmap, *left, *top, target, static_cast<uint32_t>(packedColour));
  }
}

// Counts the leading code points whose glyphs fit in `widthPx`, using the same advances as
// `measure`. All of the text counts when the limit is never passed.
int FreetypeFonts::characterCount(std::string_view text, const FontRef& font, double sizePx, double widthPx) {
  const Face* face = impl_->resolve(font);
  if (!face || !face->setSize(sizePx)) return 0;
  const unsigned n = impl_->shape(*face, text);
  const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(impl_->buffer, nullptr);
  const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(impl_->buffer, nullptr);
  const double limit = widthPx * 64;
  size_t fitBytes = text.size();
  double sum = 0;
  for (unsigned i = 0; i < n; ++i) {
    sum += pos[i].x_advance + face->boldExtra();
    if (sum > limit) {
      // A cluster is the byte offset of the text behind a glyph, so a ligature that crosses the
      // limit is left out whole. With 10 px glyphs and 35 px of room, the fourth passes 2240
      // units, and an ASCII text is cut at byte 3.
      fitBytes = info[i].cluster;
      break;
    }
  }
  // Bytes become code points here: a cut at byte 4 of "naïve" counts as 3.
  return static_cast<int>(utf8::countCodePoints(text.substr(0, fitBytes)));
}

HtmlLayout FreetypeFonts::layoutHtml(std::string_view html, int32_t fgColor, int32_t bgColor, double widthPx,
                                     double textSizePx, double lineSpacing, const FontPair& fonts) {
  FontPair pair = fonts;
  // Only the normal face needs filling in; the line breaker uses it for a missing bold one.
  if (!pair.normal) pair.normal = defaultFont();
  bool cut = false;
  // `*impl_` measures the words, so this call reuses the shared buffer and may change the size of
  // both faces.
  HtmlLayout layout = layoutHtmlTokens(parseHtml(html), widthPx, textSizePx, lineSpacing, pair, *impl_, &cut);
  if (cut)
    impl_->logLine("ERROR: HTML layout cut at " + std::to_string(layout.lines.size()) +
                   " lines: taller than a bitmap (" + std::to_string(kMaxHtmlLayoutHeightPx) + " px)");
  layout.fgColor = fgColor;
  layout.bgColor = bgColor;
  return layout;
}

}  // namespace zt::host
