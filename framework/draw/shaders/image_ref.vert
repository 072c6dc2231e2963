#version 100
// A second view of another drawable's texture: red, green and blue are scaled by
// `u_blackness`, alpha is not; both factors reach the fragment stage as one varying.
precision mediump float;
attribute vec2 a_position;
attribute vec2 a_tex_coordinate;
uniform mat4 u_projection;
uniform mat4 u_view;
uniform mat4 u_model;
uniform float u_alpha;
uniform float u_blackness;
varying vec2 v_tex_coordinate;
varying vec4 v_factor;
void main() {
  v_tex_coordinate = a_tex_coordinate;
  v_factor = vec4(vec3(u_blackness * u_alpha), u_alpha);
  gl_Position = u_projection * u_view * u_model * vec4(a_position, 0.0, 1.0);
}
