#version 100
// One corner of a batched sprite, already placed in the camera's view by the CPU (each
// sprite has its own turn), with the sprite's alpha.
precision mediump float;
attribute vec4 a_position;
attribute vec2 a_tex_coordinate;
attribute float a_alpha;
uniform mat4 u_projection;
varying vec2 v_tex_coordinate;
varying float v_alpha;
void main() {
  v_tex_coordinate = a_tex_coordinate;
  v_alpha = a_alpha;
  gl_Position = u_projection * a_position;
}
