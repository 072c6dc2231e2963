// A small built-in ad template for checking the ad package runner end to end: it reads
// its parameter file "settings.json" and its picture from the open package, as every ad
// template does while `zipfile` is set, and logs its end ("test ad: postDeactivate", "test ad:
// unload"). Registered under kTestAdPath by tests and the harness only, never by the app.
// Application thread.
#pragma once

#include <string>

namespace zt {

inline constexpr const char* kTestAdMd5 = "d5e49f8a20db49883ede0bc1016cffdd";
inline constexpr const char* kTestAdPath = "ads/d5e49f8a20db49883ede0bc1016cffdd";

// Registers the template (tests and the harness call it; registerAdComponents does not).
void registerTestAd();

}  // namespace zt
