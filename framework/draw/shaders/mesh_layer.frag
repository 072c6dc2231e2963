#version 100
// The layer holds premultiplied colour, as the meshes' blending leaves it.
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_tex_coordinate;
void main() {
  gl_FragColor = texture2D(u_texture, v_tex_coordinate);
}
