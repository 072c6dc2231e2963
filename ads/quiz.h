// The quiz ad: three rows of three picture choices, one answer per row; once all rows are
// answered the pulsing logo turns the ad over to the product the answers choose, with a
// switch through the four products and the advertiser's page in the in-ad web page.
// Application thread only.
#pragma once

namespace zt::quiz {

inline constexpr const char* kQuizMd5 = "cc52d9945d56365cf08da5b173b856c6";

// The product (1..4) for a score, the sum of the three chosen columns (3..9): 3-4, 5-6, 7,
// 8-9. Scores outside that range go to the nearest end.
int productFor(int score);

// Registers the template (ads/components.cpp calls it).
void registerQuizAd();

}  // namespace zt::quiz
