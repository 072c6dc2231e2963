// The web button ads: two templates, each registered under the MD5 of its ad, that show a
// picture page with a button that grows into view and then pulses; its click opens the
// advertiser's page in the in-ad web page. The panning member adds a footer and a text
// picture over a backdrop that pans for ever; the still member stretches its backdrop.
// Application thread only.
#pragma once

namespace zt::webbutton {

inline constexpr const char* kPanningMd5 = "1899a5076b87a6872e7701a08baa1c77";
inline constexpr const char* kStillMd5 = "4521e01153029966b252816a93d5bae1";

// The advertiser's address when a package has no parameter file (a present file without
// `weburl` opens nothing).
inline constexpr const char* kDefaultWebUrl = "https://advertiser.example/web-button";

// Registers both templates (ads/components.cpp calls it).
void registerWebButtonAds();

}  // namespace zt::webbutton
