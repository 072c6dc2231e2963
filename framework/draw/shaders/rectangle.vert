#version 100
// A solid colour. Per-node values are read here and handed on as a varying: on software
// GL a changed fragment uniform costs far more per draw than a vertex one.
precision mediump float;
attribute vec2 a_position;
uniform mat4 u_projection;
uniform mat4 u_view;
uniform mat4 u_model;
uniform float u_alpha;
uniform float u_red;
uniform float u_green;
uniform float u_blue;
varying vec4 v_color;
void main() {
  v_color = vec4(u_red, u_green, u_blue, 1.0) * u_alpha;
  gl_Position = u_projection * u_view * u_model * vec4(a_position, 0.0, 1.0);
}
