#version 100
// The magnifier's lens: inside a circle of radius u_lens_radius around the lens centre m
// (texture coordinates, so an ellipse on a picture that is not square) the picture is
// sampled at m + 0.544 (t - m), a flat zoom of about 1.84 with a sharp rim; outside, the
// picture as it is. The distance is taken on coordinates scaled by 6.8 and scaled back.
precision mediump float;
uniform sampler2D u_texture;
uniform float u_alpha;
uniform float u_lensx;
uniform float u_lensy;
uniform float u_lens_radius;
varying vec2 v_tex_coordinate;
void main() {
  vec2 m = vec2(u_lensx, u_lensy);
  vec2 t = v_tex_coordinate;
  float r = distance(t * 6.8, m * 6.8) / 6.8;
  vec2 at = r >= u_lens_radius ? t : m + 0.544 * (t - m);
  gl_FragColor = texture2D(u_texture, at) * u_alpha;
}
