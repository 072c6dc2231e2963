// The text-row directory's pure rules (see lists.h): word wrap, the phone and web
// look-ups and section 10's built-in map records. Any thread; no state.
#include "magazine/directories/lists.h"

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "framework/core/strings.h"
#include "magazine/directories/directory.h"

namespace zt {

// ======== [rules] ========

namespace lists {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

}  // namespace

std::string wordWrap(std::string_view text, std::size_t limit) {
  std::string out;
  out.reserve(text.size() + 16);
  std::size_t lineStart = 0;
  std::size_t copied = 0;       // text[0, copied) is in `out`
  std::size_t lastWordEnd = 0;  // end of the previous word on this line
  bool wordOnLine = false;
  std::size_t i = 0;
  while (i < text.size()) {
    if (isSpace(text[i])) {
      ++i;
      continue;
    }
    const std::size_t start = i;
    while (i < text.size() && !isSpace(text[i])) ++i;
    if (wordOnLine && i - lineStart > limit) {
      // The whitespace between the previous word and this one becomes the break.
      out.append(text.substr(copied, lastWordEnd - copied));
      out += "<br />";
      copied = start;
      lineStart = start;
    }
    wordOnLine = true;
    lastWordEnd = i;
  }
  out.append(text.substr(copied));
  return out;
}

std::string rewrapFirstLine(std::string_view content, std::size_t limit) {
  const std::size_t br = content.find("<br");
  if (br == std::string_view::npos) return wordWrap(content, limit);
  return wordWrap(content.substr(0, br), limit) + "<br /><br />" + std::string(content.substr(br));
}

std::optional<std::string> phoneNumberIn(std::string_view item, bool english, keyword_rule rule) {
  const std::string_view keyword =
      rule == keyword_rule::with_space ? (english ? "Phone " : "Telefon ") : (english ? "Phone" : "Telefon");
  const std::size_t at = item.find(keyword);
  if (at == std::string_view::npos) return std::nullopt;
  return directory::phoneNumberAt(item, at + keyword.size() + (rule == keyword_rule::skip_one ? 1 : 0));
}

std::optional<std::string> webAddressIn(std::string_view item) {
  const std::size_t gt = item.rfind('>');
  if (gt == std::string_view::npos) return std::nullopt;
  std::string_view rest = item.substr(gt + 1);
  rest = rest.substr(0, rest.find('<'));
  std::string address;
  for (char c : rest) {
    if (c != ' ') address += c;
  }
  if (address.find("www") == std::string::npos) return std::nullopt;
  if (address.find("http") == std::string::npos) address.insert(0, "http://");
  return address;
}

nlohmann::json builtInMapRecords(const nlohmann::json* transport, bool english) {
  // Entry k (from 1) of `transport`; none when the list has fewer than three, so that the
  // two lent records never read past its end.
  const auto lent = [transport](std::size_t k) -> std::string {
    if (!transport || !transport->is_array() || transport->size() < 3) return {};
    return directory::entryText((*transport)[k - 1], "content");
  };
  const auto record = [](long long id, const char* name, std::string content) {
    return nlohmann::json{{"ID", id}, {"name", name}, {"content", std::move(content)}};
  };
  nlohmann::json r = nlohmann::json::array();
  if (english) {
    r.push_back(
        record(kFirstMapRecordId, "Terminal map", wordWrap("Here you can look at Rirared Airport terminal map", 35)));
    r.push_back(record(kFirstMapRecordId + 1, "Parking map", rewrapFirstLine(lent(3), 35)));
    r.push_back(record(kFirstMapRecordId + 2, "Bus terminal card", rewrapFirstLine(lent(1), 35)));
    r.push_back(record(kFirstMapRecordId + 3, "Rirared city map", wordWrap("Here you can see Rirared city map", 35)));
  } else {
    r.push_back(record(kFirstMapRecordId, "Terminali kaart",
                       wordWrap("Siit saab vaadata Razizera Lennujaama terminali kaarti", 35)));
    r.push_back(record(kFirstMapRecordId + 1, "Parkla kaart", rewrapFirstLine(lent(1), 35)));
    r.push_back(record(kFirstMapRecordId + 2, "Bussiterminali kaart", rewrapFirstLine(lent(2), 40)));
    r.push_back(
        record(kFirstMapRecordId + 3, "Razizera kaart", wordWrap("Siit saab vaadata Razizera linna kaarti", 35)));
  }
  return r;
}

}  // namespace lists

}  // namespace zt
