#version 100
// A masked render-to-texture image: a framebuffer's first row is the bottom of the image,
// so the vertical texture coordinate is inverted.
precision mediump float;
attribute vec2 a_position;
attribute vec2 a_tex_coordinate;
uniform mat4 u_projection;
uniform mat4 u_view;
uniform mat4 u_model;
varying vec2 v_tex_coordinate;
void main() {
  v_tex_coordinate = vec2(a_tex_coordinate.x, 1.0 - a_tex_coordinate.y);
  gl_Position = u_projection * u_view * u_model * vec4(a_position, 0.0, 1.0);
}
