#version 100
// A masked picture: the texture coordinate passes through (row 0 of a picture is its top).
precision mediump float;
attribute vec2 a_position;
attribute vec2 a_tex_coordinate;
uniform mat4 u_projection;
uniform mat4 u_view;
uniform mat4 u_model;
varying vec2 v_tex_coordinate;
void main() {
  v_tex_coordinate = a_tex_coordinate;
  gl_Position = u_projection * u_view * u_model * vec4(a_position, 0.0, 1.0);
}
