// The long-text feed: a flights feed whose every city, airport and airline text is made
// thousands of letters long (a real feed of about 1.9 MB for the fallback departures),
// generated from the fallback feed rather than kept as a file. Application thread.
#pragma once

#include <nlohmann/json.hpp>

#include <fstream>
#include <string>

#include <unistd.h>

namespace zt::testkit {

// `word` repeated (with blanks) to at least `bytes` bytes.
inline std::string longText(const std::string& word, size_t bytes) {
  std::string out;
  while (out.size() < bytes) out += word + " ";
  return out;
}

// `feed` (a document with the list `list`) with its places and airlines `bytes` long.
inline nlohmann::json longTextFeed(nlohmann::json feed, const std::string& list, size_t bytes = 5000) {
  for (nlohmann::json& f : feed[list]) {
    if (f.contains("stopovers") && f["stopovers"].is_array())
      for (nlohmann::json& s : f["stopovers"])
        for (const char* key : {"name_en", "name_ee"})
          if (s.contains(key)) s[key] = longText("Frankfurt\u00f5", bytes) + "-" + longText("Airport", bytes);
    if (f.contains("airline_name")) f["airline_name"] = longText("Lufthansa", bytes);
    if (f.contains("shared") && f["shared"].is_array())
      for (nlohmann::json& s : f["shared"]) s["name"] = longText("Codeshare", bytes);
  }
  return feed;
}

// The process's resident memory in bytes, from /proc/self/statm (0 when it cannot be read).
inline long residentBytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  if (!(statm >> pages >> resident)) return 0;
  return resident * sysconf(_SC_PAGESIZE);
}

}  // namespace zt::testkit
