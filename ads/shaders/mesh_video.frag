#version 100
// The video showroom's model: the video frame unlit, or grey of the head-on light plus 0.3,
// both times the node's alpha (premultiplied, for GL_ONE / GL_ONE_MINUS_SRC_ALPHA).
precision mediump float;
uniform sampler2D u_texture;
uniform float u_alpha;
varying vec3 v_normal;
varying vec2 v_texCoord;
varying float v_textured;
void main() {
  float diffuse = max(dot(normalize(v_normal), vec3(0.0, 0.0, 1.0)), 0.0) + 0.3;
  vec4 lit = vec4(diffuse, diffuse, diffuse, 1.0);
  gl_FragColor = mix(lit, texture2D(u_texture, v_texCoord), v_textured) * u_alpha;
}
