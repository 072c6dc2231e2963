#version 100
// The cached texel times the mask's red channel times the node's absolute alpha.
precision mediump float;
uniform sampler2D u_texture;
uniform sampler2D u_mask;
varying vec2 v_tex_coordinate;
varying float v_alpha;
void main() {
  gl_FragColor = texture2D(u_texture, v_tex_coordinate) * texture2D(u_mask, v_tex_coordinate).r * v_alpha;
}
