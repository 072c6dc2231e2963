#version 100
// A cached image times the mask picture's red at the same (already flipped) coordinate
// times the node's absolute alpha.
precision mediump float;
uniform sampler2D u_texture;
uniform sampler2D u_mask_texture;
uniform float u_alpha;
varying vec2 v_tex_coordinate;
void main() {
  gl_FragColor = texture2D(u_texture, v_tex_coordinate) * texture2D(u_mask_texture, v_tex_coordinate).r * u_alpha;
}
