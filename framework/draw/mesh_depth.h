// The meshes' depth: 2D drawing needs no depth buffer, so the surfaces have none, and the
// meshes (the only nodes that test depth) draw into a layer of their own with a depth
// renderbuffer, laid over the framebuffer after each mesh. The layer's depth lives for one
// frame and one target (framebuffer and viewport), so meshes drawn in the same frame hide
// one another by depth whatever their tree order. A framebuffer that has depth of its own is
// drawn into directly, as before. Owns the layer (remade for a new size or GL context).
// Application thread, GL context current.
#pragma once

#include <functional>

namespace zt::mesh_depth {

// Runs `drawMesh` (the mesh's own draws, depth test on) with depth behind it, then lays the
// result over the framebuffer bound now, inside the current viewport and scissor.
void drawWithDepth(const std::function<void()>& drawMesh);

// The layer's size in pixels, 0 x 0 before the first mesh used it (for tests).
struct LayerSize {
  int width = 0, height = 0;
};
LayerSize layerSize();

}  // namespace zt::mesh_depth
