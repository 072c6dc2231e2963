#include "host/common/html_parse.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <utility>

#include "platform/ascii.h"
#include "platform/utf8.h"

namespace zt::host {
namespace {

struct NamedEntity {
  std::string_view name;
  unsigned long codePoint;
};

// The entities feeds and our own texts use: the markup ones, typography, and the letters
// of the local language.
constexpr std::array<NamedEntity, 38> kEntities{{
    {"amp", '&'},      {"lt", '<'},       {"gt", '>'},        {"quot", '"'},     {"apos", '\''},    {"nbsp", 0xA0},
    {"ndash", 0x2013}, {"mdash", 0x2014}, {"hellip", 0x2026}, {"euro", 0x20AC},  {"copy", 0xA9},    {"reg", 0xAE},
    {"trade", 0x2122}, {"deg", 0xB0},     {"middot", 0xB7},   {"bull", 0x2022},  {"laquo", 0xAB},   {"raquo", 0xBB},
    {"lsquo", 0x2018}, {"rsquo", 0x2019}, {"ldquo", 0x201C},  {"rdquo", 0x201D}, {"bdquo", 0x201E}, {"times", 0xD7},
    {"auml", 0xE4},    {"Auml", 0xC4},    {"ouml", 0xF6},     {"Ouml", 0xD6},    {"uuml", 0xFC},    {"Uuml", 0xDC},
    {"otilde", 0xF5},  {"Otilde", 0xD5},  {"scaron", 0x161},  {"Scaron", 0x160}, {"zcaron", 0x17E}, {"Zcaron", 0x17D},
    {"eacute", 0xE9},  {"shy", 0xAD},
}};

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool isAlpha(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool isAlnum(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

class Parser {
 public:
  explicit Parser(std::string_view html) : in_(html) {}

  std::vector<HtmlToken> run() {
    while (pos_ < in_.size()) {
      const char c = in_[pos_];
      if (isSpace(c)) {
        while (pos_ < in_.size() && isSpace(in_[pos_])) ++pos_;
        space();
      } else if (c == '<' && tag()) {
        continue;
      } else if (c == '&') {
        entity();
      } else {
        // A run of plain bytes up to the next markup or space.
        size_t end = pos_ + 1;
        while (end < in_.size() && !isSpace(in_[end]) && in_[end] != '<' && in_[end] != '&') ++end;
        text(in_.substr(pos_, end - pos_));
        pos_ = end;
      }
    }
    return std::move(out_);
  }

 private:
  void text(std::string_view bytes) {
    const bool b = boldDepth_ > 0;
    if (out_.empty() || out_.back().kind != HtmlToken::kText || out_.back().bold != b)
      out_.push_back({HtmlToken::kText, b, {}});
    out_.back().text.append(bytes);
  }
  void space() {
    if (!out_.empty() && out_.back().kind == HtmlToken::kSpace) return;
    out_.push_back({HtmlToken::kSpace, boldDepth_ > 0, {}});
  }
  void mark(HtmlToken::Kind kind) { out_.push_back({kind, false, {}}); }

  // Position of the first '>' at or after `from`, found with one forward scan in total:
  // a stray "<" in 100 KB of text must not rescan the rest each time.
  size_t nextClose(size_t from) {
    if (closeAt_ != std::string_view::npos && closeAt_ >= from) return closeAt_;
    if (closeAt_ == std::string_view::npos && closeSearched_) return std::string_view::npos;
    closeAt_ = in_.find('>', from);
    closeSearched_ = true;
    return closeAt_;
  }

  // At a '<': consumes a tag or comment and returns true, or returns false when the '<'
  // is plain text (not followed by a tag name, or never closed).
  bool tag() {
    const size_t start = pos_ + 1;
    if (start >= in_.size()) return falseText();
    if (in_.substr(start).starts_with("!--")) {
      const size_t end = in_.find("-->", start + 3);
      pos_ = end == std::string_view::npos ? in_.size() : end + 3;
      return true;
    }
    const bool closing = in_[start] == '/';
    const size_t nameStart = start + (closing ? 1 : 0);
    if (nameStart >= in_.size() || !(isAlpha(in_[nameStart]) || (!closing && in_[nameStart] == '!')))
      return falseText();
    const size_t close = nextClose(nameStart);
    if (close == std::string_view::npos) return falseText();
    size_t nameEnd = nameStart;
    while (nameEnd < close && isAlnum(in_[nameEnd])) ++nameEnd;
    const std::string name = ascii::lower(in_.substr(nameStart, nameEnd - nameStart));
    pos_ = close + 1;
    if (name == "br") {
      mark(HtmlToken::kBreak);
    } else if (name == "p") {
      mark(HtmlToken::kParagraph);
    } else if (name == "b" || name == "strong") {
      const bool selfClosing = close > nameStart && in_[close - 1] == '/';
      if (closing) {
        if (boldDepth_ > 0) --boldDepth_;
      } else if (!selfClosing) {
        ++boldDepth_;
      }
    }
    return true;
  }
  bool falseText() {
    text("<");
    ++pos_;
    return true;
  }

  // At a '&': a known named or numeric entity, else the '&' itself.
  void entity() {
    const size_t start = pos_ + 1;
    const size_t limit = std::min(in_.size(), start + 12);  // no entity of ours is longer
    size_t semi = start;
    while (semi < limit && in_[semi] != ';' && (isAlnum(in_[semi]) || in_[semi] == '#')) ++semi;
    if (semi < limit && in_[semi] == ';' && semi > start) {
      const std::string_view body = in_.substr(start, semi - start);
      unsigned long codePoint = 0;
      bool known = false;
      if (body[0] == '#') {
        known = numeric(body.substr(1), codePoint);
      } else {
        for (const NamedEntity& e : kEntities)
          if (e.name == body) {
            codePoint = e.codePoint;
            known = true;
            break;
          }
      }
      if (known) {
        pos_ = semi + 1;
        if (codePoint == 0xAD) return;  // a soft hyphen is only a break hint; we do not hyphenate
        std::string utf8;
        appendUtf8(utf8, codePoint);
        text(utf8);
        return;
      }
    }
    text("&");
    ++pos_;
  }
  static bool numeric(std::string_view digits, unsigned long& codePoint) {
    int base = 10;
    if (!digits.empty() && (digits[0] == 'x' || digits[0] == 'X')) {
      base = 16;
      digits.remove_prefix(1);
    }
    if (digits.empty() || digits.size() > 8) return false;
    unsigned long value = 0;
    for (char c : digits) {
      int d = -1;
      if (c >= '0' && c <= '9')
        d = c - '0';
      else if (base == 16 && c >= 'a' && c <= 'f')
        d = c - 'a' + 10;
      else if (base == 16 && c >= 'A' && c <= 'F')
        d = c - 'A' + 10;
      if (d < 0) return false;
      value = value * static_cast<unsigned long>(base) + static_cast<unsigned long>(d);
    }
    codePoint = value;
    return true;
  }

  std::string_view in_;
  size_t pos_ = 0;
  size_t closeAt_ = std::string_view::npos;
  bool closeSearched_ = false;
  long boldDepth_ = 0;
  std::vector<HtmlToken> out_;
};

}  // namespace

void appendUtf8(std::string& out, unsigned long cp) {
  // Checked here, before the narrowing: a numeric reference can be any size.
  utf8::append(out, cp == 0 || cp > utf8::kMax ? utf8::kReplacement : static_cast<char32_t>(cp));
}

std::vector<HtmlToken> parseHtml(std::string_view html) { return Parser(html).run(); }

}  // namespace zt::host
