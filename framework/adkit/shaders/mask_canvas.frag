#version 100
// The picture times the canvas's red times the node's absolute alpha; the canvas is a
// framebuffer texture, stored bottom up, so it is read at (u, 1 - v).
precision mediump float;
uniform sampler2D u_texture;
uniform sampler2D u_mask_texture;
uniform float u_alpha;
varying vec2 v_tex_coordinate;
void main() {
  float mask = texture2D(u_mask_texture, vec2(v_tex_coordinate.x, 1.0 - v_tex_coordinate.y)).r;
  gl_FragColor = texture2D(u_texture, v_tex_coordinate) * mask * u_alpha;
}
