// The form encoding of request bodies: `url_encode` of one value and `encodeToHeader` of
// a whole body table ("key=value&key=value"). Used by the form posts (framework/http_post.h,
// framework/http_post2.h). Plain functions of their arguments; any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zt {

struct form_entry;
// A body table: entries in the order given (the encoding promises no order).
using form_table = std::vector<form_entry>;

// One value of a body table: missing, a text, a number, or a nested table.
struct form_value {
  std::variant<std::monostate, std::string, double, form_table> value;

  // Defined below form_entry: building the variant needs the table's element complete
  // (clang with libstdc++ insists; GCC does not).
  form_value();
  form_value(std::nullopt_t);
  form_value(const char* text);
  form_value(std::string text);
  form_value(std::optional<std::string> text);
  form_value(double number);
  form_value(int number);
  form_value(long number);
  form_value(form_table table);
};

struct form_entry {
  std::string key;
  form_value value;
};

inline form_value::form_value() = default;
inline form_value::form_value(std::nullopt_t) {}
inline form_value::form_value(const char* text) : value(std::string(text)) {}
inline form_value::form_value(std::string text) : value(std::move(text)) {}
inline form_value::form_value(std::optional<std::string> text) {
  if (text) value = std::move(*text);
}
inline form_value::form_value(double number) : value(number) {}
inline form_value::form_value(int number) : value(static_cast<double>(number)) {}
inline form_value::form_value(long number) : value(static_cast<double>(number)) {}
inline form_value::form_value(form_table table) : value(std::move(table)) {}

// Missing stays missing; a number is written as decimal text first. Then every line feed
// becomes CR LF, every byte but an ASCII letter or digit, space, "-", "_", "." and "~"
// becomes "%" and two upper-case hex digits, and every space becomes "+".
std::string url_encode(std::string_view text);
inline std::string url_encode(const std::string& text) { return url_encode(std::string_view(text)); }
inline std::string url_encode(const char* text) { return url_encode(std::string_view(text)); }
std::string url_encode(double number);
std::optional<std::string> url_encode(const form_value& value);

// "key=" + url_encode(value) per entry, joined by "&"; keys go unchanged; entries whose
// value is missing are left out; an empty table gives "". A nested table's entries are
// written under the key prefix + "[" + key + "]".
std::string encodeToHeader(const form_table& body);

}  // namespace zt
