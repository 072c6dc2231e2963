// The mask shader: a picture node drawn through a mask texture, in the four variants the
// ads use, each installed on the picture node with the custom-program quad (unit 0 is the
// node's own texture). Each returns false, with the build's log line, when its program does
// not build: the template then returns no root. The programs are shared by all nodes and
// rebuilt per GL context. Application thread, with the GL context current.
#pragma once

#include "framework/adkit/custom_quad.h"

namespace zt::adkit {

// Canvas mask: picture at (u, v) x the canvas's red at (u, 1 - v) (a framebuffer's first
// row is its bottom) x alpha. `canvas` is a never-cleared mask canvas's texture.
bool installCanvasMask(quad& picture, texture_source canvas);

// Picture mask over a cache: `cache` is a render-to-texture node (its image stored bottom
// up, so the coordinate is flipped in the vertex stage); the mask picture is sampled at the
// same flipped coordinate; output = cache x mask red x alpha.
bool installPictureMaskOverCache(quad& cache, texture_source maskPicture);

// Fading text: `textField` is a render-to-texture text field (coordinate flipped);
// output = mask picture (rgba) x text red x fadingTextFade(v) x alpha, v the flipped
// vertical coordinate.
bool installFadingTextMask(quad& textField, texture_source maskPicture);
// The fade law of the fading text: 10 - 10v for v >= 0.9, (v - 0.45) x 10 for v <= 0.55,
// else 1; never below 0 (nor above 1).
double fadingTextFade(double v);

// Double mask: prize picture at (u, v) x the matte picture's alpha at (u, v) x
// (1 - the canvas's red at (u, 1 - v)) x alpha; the canvas is on unit 2 (`u_canvas_texture`).
bool installDoubleMask(quad& prize, texture_source matte, texture_source canvas);

}  // namespace zt::adkit
