#version 100
// A picture: the unit quad placed by projection x view x model. The node's alpha is read
// here and handed on as a varying (a changed fragment uniform costs far more per draw).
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
  v_tex_coordinate = a_tex_coordinate;
  v_alpha = u_alpha;
  gl_Position = u_projection * u_view * u_model * vec4(a_position, 0.0, 1.0);
}
