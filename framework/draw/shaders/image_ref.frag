#version 100
// Texel times the per-channel factor of image_ref and image_copy.
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_tex_coordinate;
varying vec4 v_factor;
void main() {
  gl_FragColor = texture2D(u_texture, v_tex_coordinate) * v_factor;
}
