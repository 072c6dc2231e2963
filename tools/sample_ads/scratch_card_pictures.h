// Pictures the scratch card sample families draw: a brush (a radial disc whose alpha falls
// to nothing at its rim), a bar-shaped brush that shows its turn, and a mask (a white
// ellipse on black, JPEG). Shared by every scratch card family's file. Single-threaded
// build tool.
#pragma once

#include <string>

#include "tools/sample_ads/sample_writer.h"

namespace zt::samples {

// A `size` x `size` PNG disc of `colour`, alpha 1 at the centre falling to 0 at the rim.
SampleEntry radialBrushEntry(const std::string& name, int size, Rgb colour);
// A `width` x `height` PNG bar of `colour` with soft long edges (alpha across the width).
SampleEntry barBrushEntry(const std::string& name, int width, int height, Rgb colour);
// A `width` x `height` JPEG: a white ellipse touching the edges, black outside.
SampleEntry ellipseMaskEntry(const std::string& name, int width, int height);

}  // namespace zt::samples
