#version 100
// A picture cut to a window given in texture fractions: the window's corners
// (dx, dy, dx + width, dy + height) are computed here and handed on.
precision mediump float;
attribute vec2 a_position;
attribute vec2 a_tex_coordinate;
uniform mat4 u_projection;
uniform mat4 u_view;
uniform mat4 u_model;
uniform float u_alpha;
uniform float u_cropwidth;
uniform float u_cropheight;
uniform float u_cropoffsetx;
uniform float u_cropoffsety;
varying vec2 v_tex_coordinate;
varying float v_alpha;
varying vec4 v_window;
void main() {
  float dx = u_cropoffsetx + (1.0 - u_cropwidth) / 2.0;
  float dy = u_cropoffsety + (1.0 - u_cropheight) / 2.0;
  v_window = vec4(dx, dy, dx + u_cropwidth, dy + u_cropheight);
  v_tex_coordinate = a_tex_coordinate;
  v_alpha = u_alpha;
  gl_Position = u_projection * u_view * u_model * vec4(a_position, 0.0, 1.0);
}
