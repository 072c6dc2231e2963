#version 100
// Fully transparent outside the window, the picture times alpha inside.
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_tex_coordinate;
varying float v_alpha;
varying vec4 v_window;
void main() {
  vec2 t = v_tex_coordinate;
  if (t.x < v_window.x || t.y < v_window.y || t.x > v_window.z || t.y > v_window.w) {
    gl_FragColor = vec4(0.0);
  } else {
    gl_FragColor = texture2D(u_texture, t) * v_alpha;
  }
}
