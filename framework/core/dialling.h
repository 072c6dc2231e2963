// dialling: the one rule for numbers handed to the phone's dialler, shared by the directory
// pages and the ads that offer a call button. Only a text made of 0-9 + * # ( ) - and spaces
// with at least one digit is dialled, as its digits and "+"; anything else is logged and not
// dialled. Owns nothing. Application thread only.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zt::dialling {

// What reaches the dialler of a number text: its digits and "+", when every character is
// one of 0-9 + * # ( ) - and space and a digit is among them; nothing otherwise.
std::optional<std::string> dialable(std::string_view number);
// Dials the number by that rule; a refused one is logged and not dialled.
void dial(std::string_view number);

}  // namespace zt::dialling
