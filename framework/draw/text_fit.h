// One-line fitting: cuts a plain text to the longest head that, followed by "...", the font
// service measures within a row's width, as the text field shortens its value. Pages use it
// for feed fields that must stay on one line, so a long text never lays out into a tall
// picture. Application thread (it measures through the host's font service).
#pragma once

#include <string>
#include <string_view>

#include "platform/fonts.h"

namespace zt {

inline constexpr std::string_view kEllipsis = "...";

// `plain` whole when it fits `widthPx` at `fontsize` in `face` (null: the default face);
// else its longest head, cut between characters, followed by "..."; "..." alone when not
// even one character fits. The text is markup-free: escape it afterwards.
std::string fitOneLine(std::string_view plain, double widthPx, double fontsize, const host::FontRef& face = nullptr);

// The same for a field laid out as HTML at `widthPx` and `fontsize` before doubling: small
// sizes are measured as they are laid out, at twice the size and width (smallTextDoubles).
std::string fitLaidOutLine(std::string_view plain, double widthPx, double fontsize,
                           const host::FontRef& face = nullptr);

}  // namespace zt
