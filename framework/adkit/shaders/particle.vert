#version 100
// One corner of a particle's square: its place in the emitter's frame, its texture
// coordinate and the particle's fade.
precision mediump float;
attribute vec2 a_position;
attribute vec2 a_tex_coordinate;
attribute float a_alpha;
uniform mat4 u_projection;
uniform mat4 u_view;
uniform mat4 u_model;
varying vec2 v_tex_coordinate;
varying float v_alpha;
void main() {
  v_tex_coordinate = a_tex_coordinate;
  v_alpha = a_alpha;
  gl_Position = u_projection * u_view * u_model * vec4(a_position, 0.0, 1.0);
}
