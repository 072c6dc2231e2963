// Shared text and list helpers every component may call. Pure functions; any thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zt {

namespace string {
// Without leading and trailing space, tab, line feed, carriage return, vertical tab and
// form feed.
std::string trim(std::string_view text);
inline double trim(double number) { return number; }
// ASCII a-z to A-Z and the two-byte UTF-8 letters ä, õ, ö, ü to Ä, Õ, Ö, Ü; every other byte
// unchanged (š and ž keep their case).
std::string uppercase(std::string_view text);
// Plain text made safe to place inside markup: "&", "<" and ">" become "&amp;", "&lt;" and
// "&gt;", so feed and push texts show as written and never open a tag of their own.
std::string markupEscaped(std::string_view text);
}  // namespace string

// A one-level copy of a list: a new list holding the same elements. Elements held by
// shared_ptr stay shared with the source, as nested records do.
template <typename T>
std::vector<T> shallowCopy(const std::vector<T>& list) {
  return list;
}

}  // namespace zt
