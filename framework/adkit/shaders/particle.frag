#version 100
// The sprite, premultiplied, faded by the particle's own alpha and the node's.
precision mediump float;
uniform sampler2D u_texture;
uniform float u_alpha;
varying vec2 v_tex_coordinate;
varying float v_alpha;
void main() {
  gl_FragColor = texture2D(u_texture, v_tex_coordinate) * (v_alpha * u_alpha);
}
