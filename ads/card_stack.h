// The card stack ads: six templates over one deck (ads/card_stack_deck.h), each registered
// under the MD5 of its ad. The reference member reads its deck from "settings.json"; the
// others differ in keys, backs, logos, backdrops and buttons. Application thread only.
#pragma once

namespace zt::cards {

inline constexpr const char* kReferenceMd5 = "868201c7ed488447f7a41c5ae3c3c848";
inline constexpr const char* kTenCardsMd5 = "293b11fc08971df980994e2f579aef50";
inline constexpr const char* kLogoDeckMd5 = "60b43e69383cf34b9f4bb1a550a7eee7";
inline constexpr const char* kLogoTenCardsMd5 = "9c8aeaa55d6fd9c78310970929f016e8";
inline constexpr const char* kWebDeckMd5 = "b9b38f9dd4ae76571e34a88bde12dd5c";
inline constexpr const char* kCallDeckMd5 = "fbaaddb93a5cb277556f96fb331ba427";

// Registers the six templates (ads/components.cpp calls it).
void registerCardStackAds();

}  // namespace zt::cards
