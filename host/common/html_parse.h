// The reader of the HTML subset the application lays out: text, white space, <br>,
// paragraphs (<p>), bold (<b>, <strong>) and character entities. Every other tag is
// dropped with its text kept; comments are dropped. It never fails: a stray "<" or "&"
// is text, unclosed tags end with the input. Linear in the input, no recursion.
// Pure function, any thread; measuring and line breaking are html_layout's.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zt::host {

struct HtmlToken {
  enum Kind { kText, kSpace, kBreak, kParagraph };
  Kind kind = kText;
  bool bold = false;
  std::string text;  // kText only: UTF-8 without white space (a no-break space stays)
};

// Runs of white space become one kSpace; a text run is one kText per style change, so
// adjacent kText tokens belong to one word.
std::vector<HtmlToken> parseHtml(std::string_view html);

// Appends the UTF-8 form of a code point; invalid ones (surrogates, past U+10FFFF, 0)
// become U+FFFD.
void appendUtf8(std::string& out, unsigned long codePoint);

}  // namespace zt::host
