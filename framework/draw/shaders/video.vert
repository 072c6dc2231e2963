#version 100
// A video frame on the unit quad, multiplied by the node's absolute alpha (read here and
// handed on: see text.vert).
precision mediump float;
attribute vec2 a_position;
attribute vec2 a_tex_coordinate;
uniform mat4 u_projection;
uniform mat4 u_view;
uniform mat4 u_model;
uniform float u_alpha;
varying vec2 v_tex_coordinate;
varying float v_alpha;
void main() {
  v_alpha = u_alpha;
  v_tex_coordinate = a_tex_coordinate;
  gl_Position = u_projection * u_view * u_model * vec4(a_position, 0.0, 1.0);
}
