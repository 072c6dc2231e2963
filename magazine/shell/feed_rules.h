// The feed store's pure rules: the age line of the offline popup, the reading of a
// timestamp that comes as a number or as numeric text, the end of an ad's publication and
// whether the backend accepted a subscription post.
// No state, no host calls besides the local calendar conversion; any thread.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <string_view>

#include "magazine/shell/ui_texts.h"

namespace zt {

// A timestamp in ms since the epoch: a JSON number, or a text holding only a decimal
// number. Anything else (absent, null, other text, "nan", "inf", an object) gives nothing.
std::optional<double> timestampMs(const nlohmann::json* value);

// "N UNIT OLD" for content produced at `timestampMs`, seen at `nowMs` (both epoch ms):
// under a second counts as 1 second; the unit words are always the plural ones.
std::string contentAgeLine(const TextTable& texts, double timestampMs, double nowMs);

// The age line of a DeparturesFeed, or nothing when it has no usable `timestamp`.
std::optional<std::string> departuresAgeLine(const TextTable& texts, const nlohmann::json& departures, double nowMs);

// The instant (epoch ms) that `published_to` names: "Y-M-D h:m:s ZONE", the zone letters
// required and ignored, the six numbers taken as the device's local time. Nothing when
// the text has another form or the calendar cannot place it.
std::optional<double> publicationEndMs(std::string_view publishedTo);

// Whether a flight subscription post's answer accepts it: a 2xx `status` with a decoded
// object `answer` that has no "error" member. A refusal ({"error":"no deviceID"}), a 500,
// an answer that is not an object or did not decode (nullptr) all count as not accepted.
bool subscriptionAccepted(long status, const nlohmann::json* answer);

}  // namespace zt
