// The run's settings: the values the application leaves to whoever runs it (the backend
// and ad server addresses, the analytics tracker id, the social network's domain, the push
// device token and spool, the HTTP client's extra CA file and time-outs). A host fills one
// record from its configuration before it installs its platform; `platform().settings`
// reads it. Read-only to the application; application thread only.
#pragma once

#include <optional>
#include <string>

namespace zt::host {

// The development backend's default address (build/airport-backend listens here).
inline constexpr const char* kDefaultBaseUrl = "https://127.0.0.1:8443/";
// The ad server: the development backend serves the ad feed too ("apps/airport_ads.json").
inline constexpr const char* kDefaultAdServer = "https://127.0.0.1:8443/";
// A tracker id of the right form (XX-NNNNNNNN-N) that names no account.
inline constexpr const char* kDefaultTrackerId = "ZT-00000000-0";
// A domain that is no social network's: a run that shares must be configured to.
inline constexpr const char* kDefaultSocialDomain = "social.example";

struct AppSettings {
  std::string baseUrl = kDefaultBaseUrl;    // https, ends in "/"; every backend path is appended
  std::string adServer = kDefaultAdServer;  // http(s), ends in "/"
  std::string trackerId = kDefaultTrackerId;
  std::string socialDomain = kDefaultSocialDomain;  // a host name, matched inside addresses
  // The flight share dialog: its host (https), the app id, and the three addresses the
  // link carries unchanged (the airport's mobile site, the picture, the airport's page).
  std::string shareDialogHost = std::string("m.") + kDefaultSocialDomain;
  std::string shareAppId = "0000000000000000";
  std::string shareRedirectUri = "https://airport.example/";
  std::string sharePicture = "https://airport.example/share.png";
  std::string sharePageLink = std::string("https://") + kDefaultSocialDomain + "/airport";
  // The push service's device token; never logged. None by default.
  std::optional<std::string> deviceToken;
  std::string caFile;     // a PEM file trusted beside the system's CAs; empty: none
  std::string pushSpool;  // where the push stand-in reads its messages; empty: none
  // The picture cache's bound: past it the least recently used pictures are removed.
  double pictureCacheMB = 256;
  double connectTimeoutMs = 15000;
  double requestTimeoutMs = 120000;
  // The advertiser's page that the card stack ad with a web button opens (https).
  std::string cardStackWebUrl = "https://advertiser.example/cards";
  // The shop's page that the price cards of the tilting shelf ad open (https).
  std::string shelfWebUrl = "https://advertiser.example/shelf";
  // The advertiser's page that the scratch card with a panorama opens (https).
  std::string scratchPanoramaWebUrl = "https://advertiser.example/panorama";
  // The advertiser's page that the quiz ad's web button opens (https).
  std::string quizWebUrl = "https://advertiser.example/quiz";
  // The ad product's web host: premium ads open its "/app_wrapper/" page. https, no "/" at
  // the end.
  std::string adWrapperBase = "https://ads.example";
  // The airport's place on a public web map, opened in the web overlay by the maps section.
  std::string webMapAddress = "https://maps.example/rirared-airport";
};

}  // namespace zt::host
