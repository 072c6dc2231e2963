#version 100
// The prize times the matte picture's alpha times what the canvas has not covered (1 - its
// red, read at (u, 1 - v) as a framebuffer is stored bottom up) times the absolute alpha.
precision mediump float;
uniform sampler2D u_texture;
uniform sampler2D u_mask_texture;
uniform sampler2D u_canvas_texture;
uniform float u_alpha;
varying vec2 v_tex_coordinate;
void main() {
  float matte = texture2D(u_mask_texture, v_tex_coordinate).a;
  float canvas = texture2D(u_canvas_texture, vec2(v_tex_coordinate.x, 1.0 - v_tex_coordinate.y)).r;
  gl_FragColor = texture2D(u_texture, v_tex_coordinate) * matte * (1.0 - canvas) * u_alpha;
}
