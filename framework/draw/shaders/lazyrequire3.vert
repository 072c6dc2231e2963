#version 100
// A masked page cache. The cache and the mask are both sampled at the vertically
// inverted coordinate, because the cache's first row is the bottom of its image.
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
  v_tex_coordinate = vec2(a_tex_coordinate.x, 1.0 - a_tex_coordinate.y);
  v_alpha = u_alpha;
  gl_Position = u_projection * u_view * u_model * vec4(a_position, 0.0, 1.0);
}
