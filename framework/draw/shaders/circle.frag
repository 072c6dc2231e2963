#version 100
// Tinted texel; the alpha is the texel's alpha squared, which lightens the rim.
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_tex_coordinate;
varying vec4 v_tint;
void main() {
  vec4 t = texture2D(u_texture, v_tex_coordinate);
  gl_FragColor = vec4(t.rgb * v_tint.rgb, t.a * t.a * v_tint.a);
}
