#include "host/common/html_layout.h"

#include <algorithm>
#include <cmath>

#include "platform/utf8.h"

namespace zt::host {
namespace {

class Breaker {
 public:
  Breaker(double widthPx, double textSizePx, double lineSpacing, const FontPair& fonts, TextMeasurer& measurer)
      : width_(std::isfinite(widthPx) ? std::max(widthPx, 0.0) : 0.0),
        size_(textSizePx),
        fonts_(fonts),
        measurer_(measurer) {
    if (!fonts_.bold) fonts_.bold = fonts_.normal;
    double ascender = 0, descender = 0;
    for (const FontRef& f : {fonts_.normal, fonts_.bold}) {
      double a = 0, d = 0;
      measurer_.lineMetrics(f, size_, a, d);
      ascender = std::max(ascender, a);
      descender = std::min(descender, d);
    }
    ascent_ = std::ceil(ascender);
    const double spacing = std::isfinite(lineSpacing) && lineSpacing > 0 ? lineSpacing : 1.0;
    lineHeight_ = std::min((ascent_ + std::ceil(-descender)) * spacing, double{kMaxHtmlLayoutHeightPx});
    // Lines of no height (no face) count as a pixel each. From 1 to the bitmap's height.
    maxLines_ = static_cast<size_t>(kMaxHtmlLayoutHeightPx / std::max(lineHeight_, 1.0));
  }

  bool cut() const { return cut_; }

  HtmlLayout run(const std::vector<HtmlToken>& tokens) {
    std::vector<const HtmlToken*> word;
    auto flush = [&] {
      if (!word.empty()) placeWord(word);
      word.clear();
    };
    for (const HtmlToken& t : tokens) {
      if (cut_) break;
      switch (t.kind) {
        case HtmlToken::kText: word.push_back(&t); break;
        case HtmlToken::kSpace:
          flush();
          pendingSpace_ = true;
          spaceBold_ = t.bold;
          break;
        case HtmlToken::kBreak:
          flush();
          endLine();
          break;
        case HtmlToken::kParagraph:
          flush();
          if (!pieces_.empty()) endLine();
          if (!out_.lines.empty()) gapPending_ = true;
          pendingSpace_ = false;
          break;
      }
    }
    flush();
    if (!pieces_.empty()) endLine();
    out_.width = width_;
    out_.height = std::round(static_cast<double>(out_.lines.size()) * lineHeight_);
    return std::move(out_);
  }

 private:
  struct Piece {
    std::string text;
    bool bold = false;
    double x = 0;
  };

  const FontRef& font(bool bold) const { return bold ? fonts_.bold : fonts_.normal; }
  double advance(std::string_view text, bool bold) { return measurer_.advance(text, font(bold), size_); }
  double spaceWidth(bool bold) {
    double& w = bold ? boldSpace_ : normalSpace_;
    if (w < 0) w = advance(" ", bold);
    return w;
  }

  void placeWord(const std::vector<const HtmlToken*>& segments) {
    if (gapPending_) {
      gapPending_ = false;
      endLine();
      if (cut_) return;
    }
    double total = 0;
    widths_.clear();
    for (const HtmlToken* s : segments) {
      widths_.push_back(advance(s->text, s->bold));
      total += widths_.back();
    }
    double space = pendingSpace_ && !pieces_.empty() ? spaceWidth(spaceBold_) : 0;
    pendingSpace_ = false;
    if (!pieces_.empty() && x_ + space + total > width_) {
      endLine();
      if (cut_) return;
      space = 0;
    }
    if (pieces_.empty() && total > width_) {
      for (const HtmlToken* s : segments) breakSegment(*s);
      return;
    }
    if (space > 0) append(" ", spaceBold_, space);
    for (size_t i = 0; i < segments.size(); ++i) append(segments[i]->text, segments[i]->bold, widths_[i]);
  }

  // A word wider than the line: as many code points as fit on each line, at least one.
  // The fitting prefix is found by doubling, then halving, its code point count, so a
  // 100 KB word costs a few measurements of about one line's length per line.
  void breakSegment(const HtmlToken& segment) {
    std::string_view rest = segment.text;
    while (!rest.empty() && !cut_) {
      const double room = width_ - x_;
      auto fits = [&](size_t bytes, double& w) {
        w = advance(rest.substr(0, bytes), segment.bold);
        return w <= room;
      };
      size_t good = 0, goodBytes = 0;  // code points known to fit
      double goodWidth = 0, w = 0;
      size_t bad = 0;  // a count known not to fit; 0: none found yet
      // Lines of one long word are alike: try the previous line's count and one more
      // first, and search by doubling only when that does not settle it.
      const size_t guess = std::max<size_t>(lastFit_, 1);
      for (size_t k : {guess, guess + 1}) {
        const size_t bytes = prefixBytes(rest, k);
        if (!fits(bytes, w)) {
          bad = k;
          break;
        }
        good = k, goodBytes = bytes, goodWidth = w;
        if (bytes == rest.size()) break;
      }
      for (size_t k = 2 * guess + 2; bad == 0 && goodBytes < rest.size(); k *= 2) {
        const size_t bytes = prefixBytes(rest, k);
        if (!fits(bytes, w)) {
          bad = k;
          break;
        }
        good = k, goodBytes = bytes, goodWidth = w;
      }
      while (bad > good + 1) {
        const size_t mid = good + (bad - good) / 2;
        const size_t bytes = prefixBytes(rest, mid);
        if (fits(bytes, w))
          good = mid, goodBytes = bytes, goodWidth = w;
        else
          bad = mid;
      }
      if (good == 0) {
        if (!pieces_.empty()) {
          endLine();
          continue;
        }
        goodBytes = prefixBytes(rest, 1);
        goodWidth = advance(rest.substr(0, goodBytes), segment.bold);
      }
      lastFit_ = std::max<size_t>(good, 1);
      append(rest.substr(0, goodBytes), segment.bold, goodWidth);
      rest.remove_prefix(goodBytes);
      if (!rest.empty()) endLine();
    }
  }

  // Bytes taken by the first `count` code points of `text` (all of it when shorter).
  static size_t prefixBytes(std::string_view text, size_t count) {
    size_t i = 0;
    for (size_t n = 0; n < count && i < text.size(); ++n)
      i += utf8::sequenceLength(text, i);  // a broken sequence: one byte
    return i;
  }

  void append(std::string_view text, bool bold, double w) {
    if (!pieces_.empty() && pieces_.back().bold == bold)
      pieces_.back().text.append(text);
    else
      pieces_.push_back({std::string(text), bold, x_});
    x_ += w;
  }

  void endLine() {
    if (out_.lines.size() >= maxLines_) {  // this line would end below the tallest bitmap
      cut_ = true;
      pieces_.clear();
      return;
    }
    const size_t index = out_.lines.size();
    const double top = std::round(static_cast<double>(index) * lineHeight_);
    HtmlLine line;
    line.ascent = ascent_;
    line.y = top + ascent_;
    line.height = std::round(static_cast<double>(index + 1) * lineHeight_) - top;
    line.blocks.reserve(pieces_.size());
    for (Piece& p : pieces_) line.blocks.push_back({std::move(p.text), p.x, line.y, font(p.bold), size_});
    out_.lines.push_back(std::move(line));
    pieces_.clear();
    x_ = 0;
    pendingSpace_ = false;
  }

  double width_;
  double size_;
  FontPair fonts_;
  TextMeasurer& measurer_;
  double ascent_ = 0;
  double lineHeight_ = 0;
  size_t maxLines_ = 0;
  bool cut_ = false;
  double normalSpace_ = -1, boldSpace_ = -1;
  std::vector<Piece> pieces_;
  std::vector<double> widths_;
  double x_ = 0;
  size_t lastFit_ = 16;  // code points on the last line of a broken word
  bool pendingSpace_ = false;
  bool spaceBold_ = false;
  bool gapPending_ = false;
  HtmlLayout out_;
};

}  // namespace

HtmlLayout layoutHtmlTokens(const std::vector<HtmlToken>& tokens, double widthPx, double textSizePx, double lineSpacing,
                            const FontPair& fonts, TextMeasurer& measurer, bool* cut) {
  Breaker breaker(widthPx, textSizePx, lineSpacing, fonts, measurer);
  HtmlLayout layout = breaker.run(tokens);
  if (cut) *cut = breaker.cut();
  return layout;
}

}  // namespace zt::host
