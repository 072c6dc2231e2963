// What the scratch card templates share: the name of a template, the mask canvas built over
// the mask picture, a material drawn through it, a brush picture kept outside the tree, one
// frame of stamping and the hard brush. Application thread, during a template's
// `new` (the package is open) or, for stampFrame, inside a node's step.
#pragma once

#include <memory>
#include <string>

#include "ads/scratch_card.h"

namespace zt::scratch {

inline constexpr double kMostOffset = 2000;

std::string templateName(const char* md5);

// A screen-sized canvas `label`: black with "mask.jpg" at (x, y), drawn once with the
// clearing enable step, then kept. `maskSize` gets the mask picture's size (the grey
// placeholder's, screen-sized, when the picture is missing).
std::shared_ptr<adkit::mask_canvas> buildCanvas(const std::string& label, double x, double y, size2& maskSize);

// The material picture `name`, centred, drawn through `canvas`; nothing when the mask
// shader does not build (the template then returns no root). A missing picture stays the
// plain grey placeholder.
std::shared_ptr<quad> maskedMaterial(const std::string& name, const adkit::mask_canvas& canvas);

// A brush picture read from the package, outside the tree.
std::shared_ptr<quad> loadBrush(const std::string& name);

// One frame of `strokes` with `brush` into `canvas`: the strokes age out and the rest are
// stamped, then the canvas is refreshed. A brush without a texture (missing from the
// package) stamps nothing.
void stampFrame(adkit::stroke_brush& strokes, adkit::mask_canvas& canvas, const quad& brush, double dtMs);
// The same for a layer's strokes into its own canvas.
void stampFrame(scratch_layer& layer, const quad& brush, double dtMs);

// A hard brush: strokes of `meltTimeMs` stamped at full strength, unscaled and unturned.
adkit::brush_laws hardBrush(double meltTimeMs);

// Whether a tap on a tool's inactive picture starts the cross-fade: only while that picture
// shows at all and the other tool's active picture does too (a fade in progress counts).
bool crossFadeAccepted(double ownInactiveAlpha, double otherActiveAlpha);

// The two-layer card (ads/scratch_card_layers.cpp).
std::shared_ptr<object> buildTwoLayer();

}  // namespace zt::scratch
