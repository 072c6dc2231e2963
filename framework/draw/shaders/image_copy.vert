#version 100
// As image_ref, for textures whose first row is the bottom of the picture (a
// framebuffer's): the texture is read at (u, 1 - v).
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
  v_tex_coordinate = vec2(a_tex_coordinate.x, 1.0 - a_tex_coordinate.y);
  v_factor = vec4(vec3(u_blackness * u_alpha), u_alpha);
  gl_Position = u_projection * u_view * u_model * vec4(a_position, 0.0, 1.0);
}
