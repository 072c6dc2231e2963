#version 100
// A text sprite: coverage in the texture's red channel tinted by u_color, whose fourth
// component is the node's absolute alpha. Read here and handed on as a varying: a
// changed fragment uniform costs far more per draw on software GL.
precision mediump float;
attribute vec2 a_position;
attribute vec2 a_tex_coordinate;
uniform mat4 u_projection;
uniform mat4 u_view;
uniform mat4 u_model;
uniform vec4 u_color;
varying vec2 v_tex_coordinate;
varying vec4 v_color;
void main() {
  // u_color x coverage x u_color.a, the alpha entering squared.
  v_color = vec4(u_color.rgb * u_color.a, u_color.a * u_color.a);
  v_tex_coordinate = a_tex_coordinate;
  gl_Position = u_projection * u_view * u_model * vec4(a_position, 0.0, 1.0);
}
