#version 100
// The video showroom's model: positions through projection x view x model; the light's
// normal through view x model only, as the meshes' own program does, so the faces turned
// toward the viewer are the lit ones. Texture u is mirrored. Whether the frame texture is
// used is handed on as a varying.
precision mediump float;
attribute vec3 a_Position;
attribute vec3 a_Normal;
attribute vec2 a_TexCoord;
uniform mat4 u_projection;
uniform mat4 u_view;
uniform mat4 u_model;
uniform bool u_useTexture;
varying vec3 v_normal;
varying vec2 v_texCoord;
varying float v_textured;
void main() {
  mat4 modelView = u_view * u_model;
  gl_Position = u_projection * modelView * vec4(a_Position, 1.0);
  v_normal = (modelView * vec4(a_Normal, 0.0)).xyz;
  v_texCoord = vec2(1.0 - a_TexCoord.x, a_TexCoord.y);
  v_textured = u_useTexture ? 1.0 : 0.0;
}
