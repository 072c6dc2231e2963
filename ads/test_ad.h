// A small built-in ad template for checking the ad package runner end to end: it reads
// its parameter file "settings.json" and its picture from the open package, as every ad
// template does while `zipfile` is set. Registered under kTestAdPath. Application thread.
#pragma once

#include <string>

namespace zt {

inline constexpr const char* kTestAdPath = "ads/d5e49f8a20db49883ede0bc1016cffdd";

// Registers the template (called by registerAdComponents).
void registerTestAd();

}  // namespace zt
