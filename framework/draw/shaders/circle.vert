#version 100
// The tinted circle sprite: the tint and the alpha travel as one varying.
precision mediump float;
attribute vec2 a_position;
attribute vec2 a_tex_coordinate;
uniform mat4 u_projection;
uniform mat4 u_view;
uniform mat4 u_model;
uniform float u_alpha;
uniform float u_red;
uniform float u_green;
uniform float u_blue;
varying vec2 v_tex_coordinate;
varying vec4 v_tint;
void main() {
  v_tex_coordinate = a_tex_coordinate;
  v_tint = vec4(u_red * u_alpha, u_green * u_alpha, u_blue * u_alpha, u_alpha);
  gl_Position = u_projection * u_view * u_model * vec4(a_position, 0.0, 1.0);
}
