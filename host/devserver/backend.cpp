#include "host/devserver/backend.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <tuple>
#include <utility>
#include <vector>

namespace zt::devserver {
namespace {

using nlohmann::json;

constexpr int64_t kMinuteMs = 60000;
constexpr int kDayMinutes = 24 * 60;
// A hanging answer waits this long, which a stop cuts short.
constexpr int kHangMs = 24 * 3600 * 1000;
constexpr int kSlowAdFeedMs = 8000;

// Every fallback file read at start, by the name it has in the data folder.
constexpr const char* kDataFiles[] = {"departures.json", "arrivals.json",    "home.json", "parking.json",
                                      "articles.json",   "articles_en.json", "maps.json", "adfeed.json"};

Reply jsonReply(const json& value, int status = 200) {
  return Reply{.status = status, .body = value.dump(-1, ' ', false, json::error_handler_t::replace)};
}

Reply notFound() { return Reply{.status = 404, .body = "not found", .contentType = "text/plain"}; }

int fromHex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string formDecode(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out += ' ';
    } else if (text[i] == '%' && i + 2 < text.size() && fromHex(text[i + 1]) >= 0 && fromHex(text[i + 2]) >= 0) {
      out += static_cast<char>(fromHex(text[i + 1]) * 16 + fromHex(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// "a=1&b=x%20y" as a map; the last of repeated keys wins.
std::map<std::string, std::string> formFields(std::string_view text) {
  std::map<std::string, std::string> fields;
  while (!text.empty()) {
    const size_t amp = text.find('&');
    const std::string_view pair = text.substr(0, amp);
    const size_t eq = pair.find('=');
    if (!pair.empty())
      fields[formDecode(pair.substr(0, eq))] = eq == std::string_view::npos ? "" : formDecode(pair.substr(eq + 1));
    text = amp == std::string_view::npos ? std::string_view() : text.substr(amp + 1);
  }
  return fields;
}

std::string field(const std::map<std::string, std::string>& fields, const std::string& key) {
  auto it = fields.find(key);
  return it == fields.end() ? std::string() : it->second;
}

// A value as the text it stands for: a text as it is, a number without quotes.
std::string asText(const json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_number_integer()) return std::to_string(value.get<int64_t>());
  if (value.is_number()) return value.dump();
  return {};
}

std::optional<int64_t> asMs(const json& value) {
  if (value.is_number()) return static_cast<int64_t>(std::llround(value.get<double>()));
  if (value.is_string()) {
    const std::string text = value.get<std::string>();
    char* end = nullptr;
    const long long ms = std::strtoll(text.c_str(), &end, 10);
    if (!text.empty() && end && *end == '\0') return ms;
  }
  return std::nullopt;
}

// Minutes of "HH:MM" (two digits each), or none.
std::optional<int> clockMinutes(const json& value) {
  if (!value.is_string()) return std::nullopt;
  const std::string& t = value.get_ref<const std::string&>();
  auto digit = [&](size_t i) { return t[i] >= '0' && t[i] <= '9'; };
  if (t.size() != 5 || t[2] != ':' || !digit(0) || !digit(1) || !digit(3) || !digit(4)) return std::nullopt;
  const int h = (t[0] - '0') * 10 + (t[1] - '0');
  const int m = (t[3] - '0') * 10 + (t[4] - '0');
  if (h > 23 || m > 59) return std::nullopt;
  return h * 60 + m;
}

std::string clockText(int minutes) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d", minutes / 60, minutes % 60);
  return buf;
}

int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

// Days since 1970-01-01 of a civil date and back (proleptic Gregorian).
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
  y -= m <= 2 ? 1 : 0;
  const int64_t era = floorDiv(y, 400);
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

std::string civilText(int64_t days) {
  days += 719468;
  const int64_t era = floorDiv(days, 146097);
  const auto doe = static_cast<unsigned>(days - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  const int64_t y = static_cast<int64_t>(yoe) + era * 400 + (m <= 2 ? 1 : 0);
  char buf[48];
  std::snprintf(buf, sizeof buf, "%04lld%02u%02u", static_cast<long long>(y), m, d);
  return buf;
}

// Moves one flight's scheduled and expected times by `shiftMinutes`; the date follows the
// scheduled time over midnight. Durations (`flighttime`) stay.
void shiftFlight(json& flight, int64_t shiftMinutes) {
  if (!flight.is_object() || shiftMinutes == 0) return;
  if (auto scheduled = clockMinutes(flight.value("scheduled_time", json()))) {
    const int64_t moved = *scheduled + shiftMinutes;
    flight["scheduled_time"] = clockText(static_cast<int>(moved - floorDiv(moved, kDayMinutes) * kDayMinutes));
    auto date = flight.find("dateorder");
    if (date != flight.end() && date->is_string()) {
      std::string text = date->get<std::string>();
      const bool digits = text.size() >= 8 && text.find_first_not_of("0123456789") >= 8;
      if (digits) {
        const int64_t day =
            daysFromCivil(std::stoll(text.substr(0, 4)), static_cast<unsigned>(std::stoi(text.substr(4, 2))),
                          static_cast<unsigned>(std::stoi(text.substr(6, 2))));
        *date = civilText(day + floorDiv(moved, kDayMinutes)) + text.substr(8);
      }
    }
  }
  if (auto expected = clockMinutes(flight.value("timeorder", json()))) {
    const int64_t moved = *expected + shiftMinutes;
    flight["timeorder"] = clockText(static_cast<int>(moved - floorDiv(moved, kDayMinutes) * kDayMinutes));
  }
}

// Marks the texts of an English copy made from the local articles, so the two differ.
void markEnglish(json& value) {
  if (value.is_object()) {
    for (auto& [key, member] : value.items()) {
      if (member.is_string() && (key == "name" || key == "title" || key == "description" || key == "text"))
        member = "[EN] " + member.get<std::string>();
      else
        markEnglish(member);
    }
  } else if (value.is_array()) {
    for (json& element : value) markEnglish(element);
  }
}

// The `likes` of the first record whose `ID` or `img` is `id`, anywhere in `value`.
std::optional<int64_t> likesOf(const json& value, const std::string& id) {
  if (value.is_object()) {
    const bool match =
        (value.contains("ID") && asText(value["ID"]) == id) || (value.contains("img") && asText(value["img"]) == id);
    if (match && value.contains("likes")) return asMs(value["likes"]);
    for (const auto& member : value) {
      if (auto found = likesOf(member, id)) return found;
    }
  } else if (value.is_array()) {
    for (const auto& element : value) {
      if (auto found = likesOf(element, id)) return found;
    }
  }
  return std::nullopt;
}

bool safeName(const std::string& name) {
  return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos && name != "." &&
         name != "..";
}

std::string contentTypeOf(const std::string& name) {
  const std::string ext = std::filesystem::path(name).extension().string();
  if (ext == ".png") return "image/png";
  if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
  if (ext == ".zip") return "application/zip";
  if (ext == ".json") return "application/json";
  return "application/octet-stream";
}

}  // namespace

std::string_view Backend::scenarios() { return "up error500 html hang empty-departures parking-fails slow-adfeed"; }

bool Backend::knownScenario(std::string_view name) {
  std::string_view all = scenarios();
  while (!all.empty()) {
    const size_t blank = all.find(' ');
    if (all.substr(0, blank) == name) return true;
    all = blank == std::string_view::npos ? std::string_view() : all.substr(blank + 1);
  }
  return false;
}

Backend::Backend(BackendOptions options) : options_(std::move(options)), started_(std::chrono::steady_clock::now()) {
  startMs_ =
      options_.epochMs
          ? *options_.epochMs
          : std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
                .count();
  if (!knownScenario(options_.scenario)) {
    error_ = "unknown scenario " + options_.scenario + " (known: " + std::string(scenarios()) + ")";
    return;
  }
  for (const char* name : kDataFiles) {
    const std::filesystem::path path = std::filesystem::path(options_.dataDir) / name;
    std::ifstream in(path, std::ios::binary);
    if (!in) continue;  // answered with 404
    json value = json::parse(in, nullptr, false);
    if (value.is_discarded()) {
      std::fprintf(stderr, "airport-backend: %s is not JSON; it is answered with 404\n", path.string().c_str());
      continue;
    }
    data_[name] = std::move(value);
  }
  if (!options_.recordFile.empty()) {
    recordStream_.open(options_.recordFile, std::ios::app | std::ios::binary);
    if (!recordStream_) {
      error_ = "could not open the record file " + options_.recordFile;
      return;
    }
  }
  server_ =
      std::make_unique<HttpServer>(HttpServer::Options{options_.certFile, options_.keyFile, options_.port, false});
  if (!server_->ok()) {
    error_ = server_->error();
    return;
  }
  server_->fallback([this](const RecordedRequest& request) { return answer(request); });
}

Backend::~Backend() { stop(); }

void Backend::stop() {
  if (server_) server_->stop();
}

std::string Backend::baseUrl() const { return server_ && server_->ok() ? server_->url("/") : std::string(); }

int64_t Backend::nowMs() const {
  return startMs_ +
         std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started_).count();
}

void Backend::record(const RecordedRequest& request) {
  json headers = json::object();
  for (const std::string& line : request.headerLines) {
    const size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    const std::string name = line.substr(0, colon);
    const std::string value = line.substr(std::min(line.size(), colon + 2));
    headers[name] = headers.contains(name) ? headers[name].get<std::string>() + ", " + value : value;
  }
  const json line = {{"method", request.method},
                     {"path", request.path},
                     {"query", request.query},
                     {"headers", headers},
                     {"body", request.body}};
  std::lock_guard lock(mutex_);
  recordStream_ << line.dump(-1, ' ', false, json::error_handler_t::replace) << '\n';
  recordStream_.flush();
}

Reply Backend::answer(const RecordedRequest& request) {
  if (recordStream_.is_open()) record(request);
  const std::string& scenario = options_.scenario;
  if (scenario == "error500") return jsonReply({{"error", "internal server error"}}, 500);
  if (scenario == "html")
    return Reply{.body =
                     "<!DOCTYPE html><html><head><title>Service unavailable</title></head>"
                     "<body><h1>Service temporarily unavailable</h1><p>Please try again later.</p></body></html>",
                 .contentType = "text/html; charset=utf-8"};
  if (scenario == "hang") return Reply{.status = 504, .body = "", .delayMs = kHangMs};

  const std::string& path = request.path;
  const bool post = request.method == "POST";
  if (path == "/departures.json") return board("departures.json", "departures", scenario == "empty-departures");
  if (path == "/arrivals.json") return board("arrivals.json", "arrivals", false);
  if (path == "/home.json") return feed("home.json");
  if (path == "/maps.json") return feed("maps.json");
  if (path == "/parking_new.json")
    return scenario == "parking-fails" ? jsonReply({{"error", "parking service unavailable"}}, 500)
                                       : feed("parking.json");
  if (path == "/articles_new2.json") return feed("articles.json");
  if (path == "/articles_en_new2.json") {
    if (data_.count("articles_en.json")) return feed("articles_en.json");
    auto it = data_.find("articles.json");
    if (it == data_.end()) return notFound();
    json english = it->second;
    markEnglish(english);
    return jsonReply(english);
  }
  if (path == "/getflight.php") return flight(request);
  if (path == "/flightPost.php") return post ? flightPost(request) : jsonReply({{"error", "POST only"}}, 405);
  if (path == "/postLike.php") return post ? like(request) : jsonReply({{"error", "POST only"}}, 405);
  if (path == "/postFeedback.php")
    return post ? jsonReply({{"status", "ok"}, {"message", "thank you"}}) : jsonReply({{"error", "POST only"}}, 405);
  if (path == "/apps/airport_ads.json") {
    Reply r = adFeed();
    if (scenario == "slow-adfeed") r.delayMs = kSlowAdFeedMs;
    return r;
  }
  static constexpr std::string_view adFolder = "/apps/ads/";
  if (path.rfind(adFolder, 0) == 0) return adFile(path.substr(adFolder.size()));
  return notFound();
}

Reply Backend::feed(const std::string& name) const {
  auto it = data_.find(name);
  return it == data_.end() ? notFound() : jsonReply(it->second);
}

Reply Backend::board(const char* file, const char* key, bool empty) const {
  auto it = data_.find(file);
  if (it == data_.end()) return notFound();
  json content = it->second;
  const int64_t now = nowMs();
  // The times move by how long ago the data was made: the departures' `timestamp` (the
  // arrivals have none of their own), rounded to whole minutes.
  std::optional<int64_t> madeMs =
      content.is_object() && content.contains("timestamp") ? asMs(content["timestamp"]) : std::nullopt;
  auto departures = data_.find("departures.json");
  if (!madeMs && departures != data_.end() && departures->second.is_object() &&
      departures->second.contains("timestamp"))
    madeMs = asMs(departures->second["timestamp"]);
  const int64_t shift = madeMs ? static_cast<int64_t>(std::llround(static_cast<double>(now - *madeMs) / kMinuteMs)) : 0;
  if (content.is_object()) {
    auto flights = content.find(key);
    if (flights != content.end() && flights->is_array()) {
      if (empty)
        *flights = json::array();
      else
        for (json& f : *flights) shiftFlight(f, shift);
    }
    if (std::string_view(key) == "departures") content["timestamp"] = now;
  }
  return jsonReply(content);
}

Reply Backend::flight(const RecordedRequest& request) {
  const auto query = formFields(request.query);
  const std::string id = field(query, "flight_id");
  const std::string direction = field(query, "flight_direction");
  const std::string device = field(query, "deviceID");
  const int64_t now = nowMs();
  for (const auto& [file, key, dir] :
       {std::tuple{"departures.json", "departures", "D"}, {"arrivals.json", "arrivals", "A"}}) {
    if (!direction.empty() && direction != dir) continue;
    Reply boardReply = board(file, key, false);
    if (boardReply.status != 200) continue;
    const json content = json::parse(boardReply.body, nullptr, false);
    if (!content.is_object() || !content.contains(key) || !content[key].is_array()) continue;
    for (const json& f : content[key]) {
      if (!f.is_object() || !f.contains("id") || asText(f["id"]) != id) continue;
      json record = f;
      record["timestamp"] = now;
      int subscribed = 0;
      {
        std::lock_guard lock(mutex_);
        auto sub = subscriptions_.find(device);
        if (!device.empty() && sub != subscriptions_.end() && sub->second.flightId == id &&
            (sub->second.direction.empty() || sub->second.direction == asText(f.value("direction", json(dir)))))
          subscribed = 1;
      }
      record["notif_status"] = subscribed;
      return jsonReply(record);
    }
  }
  return jsonReply({{"error", "flight not found"}, {"flight_id", id}, {"timestamp", now}});
}

Reply Backend::flightPost(const RecordedRequest& request) {
  const auto form = formFields(request.body);
  const std::string hash = field(form, "hash");
  const std::string device = field(form, "deviceID");
  if (device.empty()) return jsonReply({{"status", "error"}, {"error", "no deviceID"}});
  std::lock_guard lock(mutex_);
  if (hash == "add") {
    const std::string id = field(form, "flightID");
    if (id.empty()) return jsonReply({{"status", "error"}, {"error", "no flightID"}});
    subscriptions_[device] = {id, field(form, "direction")};
    return jsonReply({{"status", "ok"}, {"hash", "add"}, {"flightID", id}, {"notif_status", 1}});
  }
  if (hash == "remove") {
    subscriptions_.erase(device);
    return jsonReply({{"status", "ok"}, {"hash", "remove"}, {"notif_status", 0}});
  }
  return jsonReply({{"status", "error"}, {"error", "unknown hash"}});
}

Reply Backend::like(const RecordedRequest& request) {
  const auto form = formFields(request.body);
  const std::string id = field(form, "articleID");
  if (id.empty()) return jsonReply({{"status", "error"}, {"error", "no articleID"}});
  const int64_t count = std::strtoll(field(form, "count").c_str(), nullptr, 10);
  std::lock_guard lock(mutex_);
  auto it = likes_.find(id);
  if (it == likes_.end()) {
    std::optional<int64_t> start;
    for (const char* name : {"articles.json", "articles_en.json"}) {
      auto data = data_.find(name);
      if (!start && data != data_.end()) start = likesOf(data->second, id);
    }
    it = likes_.emplace(id, start.value_or(0)).first;
  }
  it->second = std::max<int64_t>(0, it->second + count);
  return jsonReply({{"status", "ok"}, {"articleID", id}, {"likes", it->second}});
}

Reply Backend::adFeed() const {
  auto it = data_.find("adfeed.json");
  if (it == data_.end()) return notFound();
  json ads = it->second;
  // Pictures and packages named without an address are served from the data's ads folder.
  const std::string folder = baseUrl() + "apps/ads/";
  auto rewrite = [&](json& ad) {
    if (!ad.is_object()) return;
    for (const char* key : {"splash", "zip"}) {
      auto value = ad.find(key);
      if (value != ad.end() && value->is_string() && !value->get<std::string>().empty() &&
          value->get<std::string>().find("://") == std::string::npos)
        *value = folder + value->get<std::string>();
    }
  };
  if (ads.is_array())
    for (json& ad : ads) rewrite(ad);
  return jsonReply(ads);
}

Reply Backend::adFile(const std::string& name) const {
  if (!safeName(name)) return notFound();
  const std::filesystem::path path = std::filesystem::path(options_.dataDir) / "ads" / name;
  std::ifstream in(path, std::ios::binary);
  if (!in) return notFound();
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return Reply{.body = bytes.str(), .contentType = contentTypeOf(name)};
}

}  // namespace zt::devserver
