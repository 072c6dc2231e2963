#version 100
// The shared sprite texture (premultiplied) times the sprite's alpha, as image_ref draws it.
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_tex_coordinate;
varying float v_alpha;
void main() {
  gl_FragColor = texture2D(u_texture, v_tex_coordinate) * v_alpha;
}
