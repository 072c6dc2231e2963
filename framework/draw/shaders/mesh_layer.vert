#version 100
// The meshes' own layer laid over the viewport it was drawn for: one texel per pixel.
precision mediump float;
attribute vec2 a_position;
varying vec2 v_tex_coordinate;
void main() {
  v_tex_coordinate = a_position * 0.5 + 0.5;
  gl_Position = vec4(a_position, 0.0, 1.0);
}
