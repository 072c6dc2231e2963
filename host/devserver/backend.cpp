/*
 * Plays the airport's web service from JSON files held in memory. Construction checks the
 * scenario, loads the files, moves their times to the run's start and then makes the server, whose
 * requests go to answer(). That records the request if asked to, applies the scenario and routes
 * by path to boards, plain feeds, a single flight, form posts or ad files. Replies are built on
 * copies taken under dataMutex_, so the stored documents stay as they were placed. Subscriptions,
 * like counts and the record stream are guarded by mutex_; the first two live in memory and end
 * with the object.
 */
#include "host/devserver/backend.h"

#include "host/devserver/schedule.h"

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

// A hanging answer waits this long, which a stop cuts short.
constexpr int kHangMs = 24 * 3600 * 1000;
// Added as a delay to an otherwise normal ad feed in the slow-adfeed scenario.
constexpr int kSlowAdFeedMs = 8000;

// Every fallback file read at start, by the name it has in the data folder.
constexpr const char* kDataFiles[] = {"departures.json", "arrivals.json",    "home.json", "parking.json",
                                      "articles.json",   "articles_en.json", "maps.json", "adfeed.json"};

// Written on one line. Bytes that are not valid UTF-8 are replaced in the output; the library's
// default error handler would throw on them instead.
Reply jsonReply(const json& value, int status = 200) {
  return Reply{.status = status, .body = value.dump(-1, ' ', false, json::error_handler_t::replace)};
}

Reply notFound() { return Reply{.status = 404, .body = "not found", .contentType = "text/plain"}; }

// Gives -1 for anything but a hex digit, which formDecode uses to tell an escape from a plain
// percent sign.
int fromHex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Turns '+' into a blank and %XX into its byte: "a%20b" and "a+b" both give "a b". A percent sign
// without two hex digits after it stays as it is, so "50%" and "%zz" pass through unchanged.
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
    // The text is split before it is decoded, so an escaped %26 or %3D stays part of its key or
    // value.
    const size_t amp = text.find('&');
    const std::string_view pair = text.substr(0, amp);
    const size_t eq = pair.find('=');
    // A key without '=' gets an empty value, and empty pairs are skipped: "a&&b=2" gives a = ""
    // and b = "2".
    if (!pair.empty())
      fields[formDecode(pair.substr(0, eq))] = eq == std::string_view::npos ? "" : formDecode(pair.substr(eq + 1));
    text = amp == std::string_view::npos ? std::string_view() : text.substr(amp + 1);
  }
  return fields;
}

// A missing key and an empty value look the same to the callers, which treat both as not given.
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

// Reads a time or a count given as a number, rounded to a whole one, or as decimal text. The text
// must be a number to its end: "12" is read, "12x" gives nothing.
std::optional<int64_t> asMs(const json& value) {
  if (value.is_number()) return static_cast<int64_t>(std::llround(value.get<double>()));
  if (value.is_string()) {
    const std::string text = value.get<std::string>();
    char* end = nullptr;
    const long long ms = std::strtoll(text.c_str(), &end, 10);
    // strtoll stops at once on an empty text, where *end is also the terminator, so emptiness
    // needs its own test.
    if (!text.empty() && end && *end == '\0') return ms;
  }
  return std::nullopt;
}

// Marks the texts of an English copy made from the local articles, so the two differ.
void markEnglish(json& value) {
  if (value.is_object()) {
    for (auto& [key, member] : value.items()) {
      // Only text members under these four keys are marked, so ids and picture names still match
      // the local articles. Everything else is searched deeper; on a plain value that call does
      // nothing.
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
    // Both sides are compared as text, so an ID stored as the number 17 matches the form's "17".
    const bool match =
        (value.contains("ID") && asText(value["ID"]) == id) || (value.contains("img") && asText(value["img"]) == id);
    // A matching record without `likes` does not end the search; its members and the records after
    // it are still tried.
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

// Accepts a bare file name only: "a.png" passes, while "x/a.png", ".." and an empty name do not.
bool safeName(const std::string& name) {
  return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos && name != "." &&
         name != "..";
}

// The extension is compared as written, so ".PNG" falls through to the general binary type.
std::string contentTypeOf(const std::string& name) {
  const std::string ext = std::filesystem::path(name).extension().string();
  if (ext == ".png") return "image/png";
  if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
  if (ext == ".zip") return "application/zip";
  if (ext == ".json") return "application/json";
  return "application/octet-stream";
}

}  // namespace

// The blank-separated list serves both knownScenario() and the constructor's error text. A name
// added here also needs its case in answer(), else it behaves as "up".
std::string_view Backend::scenarios() { return "up error500 html hang empty-departures parking-fails slow-adfeed"; }

bool Backend::knownScenario(std::string_view name) {
  std::string_view all = scenarios();
  while (!all.empty()) {
    const size_t blank = all.find(' ');
    // Whole words are compared, so neither "error" nor "up error500" is known.
    if (all.substr(0, blank) == name) return true;
    all = blank == std::string_view::npos ? std::string_view() : all.substr(blank + 1);
  }
  return false;
}

// Here a missing or malformed file is an error with a message, unlike the constructor's own data
// files, which are merely skipped.
std::optional<json> Backend::adFeedIn(const std::string& adsDir, std::string& error) {
  const std::filesystem::path path = std::filesystem::path(adsDir) / "adfeed.json";
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "no ad feed in " + adsDir + ": cannot read " + path.string();
    return std::nullopt;
  }
  // With exceptions switched off, a parse failure comes back as a discarded value, tested next.
  json value = json::parse(in, nullptr, false);
  if (value.is_discarded()) {
    error = "no ad feed in " + adsDir + ": " + path.string() + " is not JSON";
    return std::nullopt;
  }
  return value;
}

Backend::Backend(BackendOptions options) : options_(std::move(options)), started_(std::chrono::steady_clock::now()) {
  // A given epochMs starts the run's clock at that moment instead of the present; nowMs() counts
  // on from here, so this must be set before placeBoardsOnTheClock().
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
  // An ads folder replaces the ad feed read from the data folder, and construction fails if it has
  // none that can be read.
  if (!options_.adsDir.empty()) {
    std::optional<json> ads = adFeedIn(options_.adsDir, error_);
    if (!ads) return;
    data_["adfeed.json"] = std::move(*ads);
  }
  // Works on data_ without taking dataMutex_, so it belongs before the server that can call
  // answer().
  placeBoardsOnTheClock();
  if (!options_.recordFile.empty()) {
    // Appends, so the records of earlier runs in the same file are kept.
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

void Backend::placeBoardsOnTheClock() {
  // The data was made at the departures' `timestamp` (the arrivals have none of their own);
  // that moment becomes the run's start, once, so the times stay put while the run goes on.
  auto departures = data_.find("departures.json");
  std::optional<int64_t> madeMs;
  if (departures != data_.end() && departures->second.is_object() && departures->second.contains("timestamp"))
    madeMs = asMs(departures->second["timestamp"]);
  // Without a readable timestamp there is nothing to measure from: the boards and the home feed
  // keep the times in their files.
  if (!madeMs) return;
  // One shift serves both boards and the home feed, which keeps the distances between their times.
  const int64_t shift = schedule::shiftMinutes(*madeMs, nowMs());
  for (const auto& [file, key] : {std::pair{"departures.json", "departures"}, {"arrivals.json", "arrivals"}}) {
    auto it = data_.find(file);
    if (it == data_.end() || !it->second.is_object()) continue;
    auto flights = it->second.find(key);
    if (flights == it->second.end() || !flights->is_array()) continue;
    for (json& f : *flights) schedule::shiftFlight(f, shift);
  }
  // The home feed's time of day moves with them: the lead page's light follows the run.
  if (auto home = data_.find("home.json"); home != data_.end()) schedule::shiftHome(home->second, shift);
}

// Taken from the home feed when it holds a number there, else the schedule's default; board()
// hands it to followClock for each flight.
int64_t Backend::timezoneOffsetS() const {
  const std::optional<json> home = document("home.json");
  if (home && home->is_object()) {
    auto offset = home->find("timezoneOffset");
    if (offset != home->end() && offset->is_number()) return static_cast<int64_t>(std::llround(offset->get<double>()));
  }
  return schedule::kDefaultTimezoneOffsetS;
}

// Does nothing when construction failed before the server was made; the destructor comes through
// here too.
void Backend::stop() {
  if (server_) server_->stop();
}

// Empty when no server is running; otherwise adFeed() relies on its ending in '/'.
std::string Backend::baseUrl() const { return server_ && server_->ok() ? server_->url("/") : std::string(); }

int64_t Backend::nowMs() const {
  if (options_.clock) return options_.clock();
  // Elapsed time comes from the steady clock, so a change of the system's time does not move the
  // run. With a start of 1000, a call 250 ms later gives 1250. A clock in the options overrides
  // both parts.
  return startMs_ +
         std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started_).count();
}

void Backend::amendData(const std::string& file, const std::function<void(nlohmann::json&)>& change) {
  std::lock_guard lock(dataMutex_);
  // `change` runs with dataMutex_ held. A file not loaded so far is handed over as null, and if it
  // stays null document() still reports it as absent.
  change(data_[file]);
}

// Returns a copy, so callers may edit it freely and a later amendData() does not reach a reply
// being built.
std::optional<json> Backend::document(const std::string& file) const {
  std::lock_guard lock(dataMutex_);
  auto it = data_.find(file);
  if (it == data_.end() || it->second.is_null()) return std::nullopt;
  return it->second;
}

void Backend::record(const RecordedRequest& request) {
  json headers = json::object();
  for (const std::string& line : request.headerLines) {
    const size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    const std::string name = line.substr(0, colon);
    // Skips the colon and the blank after it; the min keeps the start within the line when nothing
    // follows the colon.
    const std::string value = line.substr(std::min(line.size(), colon + 2));
    // Repeated headers are joined in order: two of the same name with values a and b are recorded
    // as "a, b".
    headers[name] = headers.contains(name) ? headers[name].get<std::string>() + ", " + value : value;
  }
  const json line = {{"method", request.method},
                     {"path", request.path},
                     {"query", request.query},
                     {"headers", headers},
                     {"body", request.body}};
  // The line is built before the lock is taken; the lock keeps lines of simultaneous requests from
  // mixing, and the flush lets a reader see each line at once.
  std::lock_guard lock(mutex_);
  recordStream_ << line.dump(-1, ' ', false, json::error_handler_t::replace) << '\n';
  recordStream_.flush();
}

Reply Backend::answer(const RecordedRequest& request) {
  // Recorded before the scenario is applied, so requests that are refused or left hanging are in
  // the file too.
  if (recordStream_.is_open()) record(request);
  const std::string& scenario = options_.scenario;
  // These first three scenarios answer whatever the path is, so they come before the routing; the
  // others change a single route below.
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
    // A real English file wins; otherwise each request marks a fresh copy of the local articles.
    if (document("articles_en.json")) return feed("articles_en.json");
    std::optional<json> english = document("articles.json");
    if (!english) return notFound();
    markEnglish(*english);
    return jsonReply(*english);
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
  // rfind from position 0 is a prefix test. What follows the prefix is the file name, which
  // adFile() checks.
  if (path.rfind(adFolder, 0) == 0) return adFile(path.substr(adFolder.size()));
  return notFound();
}

Reply Backend::feed(const std::string& name) const {
  std::optional<json> value = document(name);
  return value ? jsonReply(*value) : notFound();
}

Reply Backend::board(const char* file, const char* key, bool empty) const {
  std::optional<json> stored = document(file);
  if (!stored) return notFound();
  json content = std::move(*stored);
  const int64_t now = nowMs();
  const int64_t zone = timezoneOffsetS();
  const bool departures = std::string_view(key) == "departures";
  if (content.is_object()) {
    auto flights = content.find(key);
    if (flights != content.end() && flights->is_array()) {
      // The empty-departures scenario clears only the list; the rest of the document, and a fresh
      // timestamp, are still sent.
      if (empty) {
        *flights = json::array();
      } else {
        // Worked out on the copy at every request, with one `now` for all flights, so the stored
        // board keeps its starting state and changes do not pile up.
        for (json& f : *flights) {
          schedule::joinNumbers(f);
          schedule::followClock(f, departures, now, zone);
        }
      }
    }
    if (departures) content["timestamp"] = now;
  }
  return jsonReply(content);
}

Reply Backend::flight(const RecordedRequest& request) {
  const auto query = formFields(request.query);
  const std::string id = field(query, "flight_id");
  const std::string direction = field(query, "flight_direction");
  const std::string device = field(query, "deviceID");
  const int64_t now = nowMs();
  // Without a direction both boards are searched, departures first, and the first flight with the
  // id is returned. With "A" only the arrivals are.
  for (const auto& [file, key, dir] :
       {std::tuple{"departures.json", "departures", "D"}, {"arrivals.json", "arrivals", "A"}}) {
    if (!direction.empty() && direction != dir) continue;
    // Going through board() gives the flight the same numbers and state as the list shows. `empty`
    // is false here, so flights stay reachable in the empty-departures scenario.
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
        // Taken only after board() has finished with dataMutex_. like() takes mutex_ first and
        // dataMutex_ inside it, so nesting them the other way round could deadlock.
        std::lock_guard lock(mutex_);
        auto sub = subscriptions_.find(device);
        // A subscription made without a direction matches on the id alone. Otherwise it must equal
        // the flight's own direction, or the board's letter if the flight has none.
        if (!device.empty() && sub != subscriptions_.end() && sub->second.flightId == id &&
            (sub->second.direction.empty() || sub->second.direction == asText(f.value("direction", json(dir)))))
          subscribed = 1;
      }
      record["notif_status"] = subscribed;
      return jsonReply(record);
    }
  }
  // Sent with status 200; the app has to look for `error` in the body.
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
    // A device holds one subscription: adding a second flight replaces the first.
    subscriptions_[device] = {id, field(form, "direction")};
    return jsonReply({{"status", "ok"}, {"hash", "add"}, {"flightID", id}, {"notif_status", 1}});
  }
  if (hash == "remove") {
    // Removing when nothing is subscribed also answers ok.
    subscriptions_.erase(device);
    return jsonReply({{"status", "ok"}, {"hash", "remove"}, {"notif_status", 0}});
  }
  return jsonReply({{"status", "error"}, {"error", "unknown hash"}});
}

Reply Backend::like(const RecordedRequest& request) {
  const auto form = formFields(request.body);
  const std::string id = field(form, "articleID");
  if (id.empty()) return jsonReply({{"status", "error"}, {"error", "no articleID"}});
  // `count` is a change, not a total: 1 likes, -1 takes a like back. A missing or unreadable one
  // counts as 0 and just reports the present figure.
  const int64_t count = std::strtoll(field(form, "count").c_str(), nullptr, 10);
  std::lock_guard lock(mutex_);
  auto it = likes_.find(id);
  // The first like of an article takes its starting count from the data, local articles before
  // English ones, or 0 if neither has it. After that only likes_ counts, whatever the data says.
  if (it == likes_.end()) {
    std::optional<int64_t> start;
    for (const char* name : {"articles.json", "articles_en.json"}) {
      if (start) break;
      if (std::optional<json> data = document(name)) start = likesOf(*data, id);
    }
    it = likes_.emplace(id, start.value_or(0)).first;
  }
  // Never drops below zero: 12 with -1 gives 11, while 0 with -1 stays 0.
  it->second = std::max<int64_t>(0, it->second + count);
  return jsonReply({{"status", "ok"}, {"articleID", id}, {"likes", it->second}});
}

Reply Backend::adFeed() const {
  std::optional<json> stored = document("adfeed.json");
  if (!stored) return notFound();
  json ads = std::move(*stored);
  // Pictures and packages named without an address are served from the ads folder (of the
  // ads folder when there is one, else of the data).
  const std::string folder = baseUrl() + "apps/ads/";
  auto rewrite = [&](json& ad) {
    if (!ad.is_object()) return;
    for (const char* key : {"splash", "zip"}) {
      auto value = ad.find(key);
      // Only non-empty names without "://" are rewritten: "a.png" becomes the server's own address
      // followed by "apps/ads/a.png", which answer() routes to adFile(). Full addresses stay as
      // they are.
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
  const std::string& folder = options_.adsDir.empty() ? options_.dataDir : options_.adsDir;
  // Files are looked for in an "ads" folder inside the chosen one, not beside adfeed.json.
  const std::filesystem::path path = std::filesystem::path(folder) / "ads" / name;
  std::ifstream in(path, std::ios::binary);
  if (!in) return notFound();
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return Reply{.body = bytes.str(), .contentType = contentTypeOf(name)};
}

}  // namespace zt::devserver
