// The colour chooser ad: one template, registered under the MD5 of its ad, that lets the
// user try three colours of a product. A press on one of three swatches cross-fades the
// product to that colour, marks the swatch and spins a glow over it; a press on the chosen
// swatch brings the default colour back. The backdrop drifts and the glow turns for ever.
// No parameter file, web page or sensor. Application thread only.
#pragma once

namespace zt::colours {

inline constexpr const char* kColourChooserMd5 = "e178af45ba31f92c3a9fa3b1ee6f618f";

// Registers the template (ads/components.cpp calls it).
void registerColourChooserAd();

}  // namespace zt::colours
