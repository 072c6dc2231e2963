#version 100
// Fading text: the mask picture's colour where the cached text is lit (its red), faded out
// towards both ends of the field (v is the flipped coordinate), times the absolute alpha.
precision mediump float;
uniform sampler2D u_texture;
uniform sampler2D u_mask_texture;
uniform float u_alpha;
varying vec2 v_tex_coordinate;
void main() {
  float v = v_tex_coordinate.y;
  float fade = 1.0;
  if (v >= 0.9) {
    fade = 10.0 - 10.0 * v;
  } else if (v <= 0.55) {
    fade = (v - 0.45) * 10.0;
  }
  fade = max(fade, 0.0);
  gl_FragColor = texture2D(u_mask_texture, v_tex_coordinate) * texture2D(u_texture, v_tex_coordinate).r * fade * u_alpha;
}
