/*
 * Builds shader programs and offscreen render targets, and draws a textured quad. loadProgram
 * compiles, links and looks up each requested variable, and yields either a full record or a
 * message, deleting the GL objects of a failed attempt. drawQuad relies on two locations cached in
 * that record and expects its program to be in use already. Creating a framebuffer restores the
 * previous framebuffer binding but leaves the new texture bound. All of it needs a current GL
 * context.
 */
#include "framework/draw/effect_helper2.h"

#include <cstdio>

#include "framework/core/draw_path.h"
#include "framework/core/log.h"
#include "framework/draw/gl_handles.h"

namespace zt {

GLint GlProgramRecord::handle(std::string_view handleName) const {
  // Compared in two pieces so that no string is built: "_handle" has 7 characters, so "a_position"
  // (10) can match only a 17-character entry.
  for (const auto& [name, location] : handles)
    if (name.size() == handleName.size() + 7 && name.starts_with(handleName) && name.ends_with("_handle"))
      return location;
  return -1;
}

namespace {

GLuint compile(GLenum type, std::string_view text, std::string& message) {
  GLuint shader = glCreateShader(type);
  const char* source = text.data();
  const GLint length = static_cast<GLint>(text.size());
  // The length is passed because a string_view need not end in a zero byte.
  glShaderSource(shader, 1, &source, &length);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char info[2048] = {};
    glGetShaderInfoLog(shader, sizeof info, nullptr, info);
    message = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + info;
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

effect_helper2::Loaded effect_helper2::loadProgram(std::string_view vertexShader, std::string_view fragmentShader,
                                                   const std::vector<std::string>& attributes,
                                                   const std::vector<std::string>& uniforms) {
  Loaded result;
  GLuint vs = compile(GL_VERTEX_SHADER, vertexShader, result.message);
  if (!vs) return result;
  GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentShader, result.message);
  if (!fs) {
    glDeleteShader(vs);
    return result;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Attached shaders are only marked here; GL frees them with the program, so later failure paths
  // delete just the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint linked = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  if (!linked) {
    char info[2048] = {};
    glGetProgramInfoLog(program, sizeof info, nullptr, info);
    result.message = std::string("link: ") + info;
    glDeleteProgram(program);
    return result;
  }
  GlProgramRecord record{.program = program, .handles = {}};
  // A compiler drops variables the shader never reads, so every name asked for must be used.
  auto lookUp = [&](const std::vector<std::string>& names, const char* missing, auto location) {
    for (const std::string& name : names) {
      const GLint at = location(program, name.c_str());
      if (at == -1) {
        result.message = missing + name;
        return false;
      }
      record.handles.emplace_back(name + "_handle", at);
    }
    return true;
  };
  // The search ends at the first missing name, attributes before uniforms, so the message names
  // one variable even if several are absent.
  if (!lookUp(attributes, "Attribute not found: ", glGetAttribLocation) ||
      !lookUp(uniforms, "Uniform not found: ", glGetUniformLocation)) {
    glDeleteProgram(program);
    return result;
  }
  // Cached so that drawing needs no name search; a name that was not requested stays -1, and
  // drawQuad then draws nothing.
  record.a_position_handle = record.handle("a_position");
  record.a_tex_coordinate_handle = record.handle("a_tex_coordinate");
  result.record = std::move(record);
  return result;
}

void effect_helper2::drawQuad(const GlProgramRecord& record) {
  const GLint position = record.a_position_handle;
  const GLint texCoord = record.a_tex_coordinate_handle;
  if (position < 0 || texCoord < 0) return;
  // With buffer 0 bound, the pointers below are addresses in client memory; otherwise GL would
  // take them as offsets into the bound buffer.
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glEnableVertexAttribArray(static_cast<GLuint>(position));
  glEnableVertexAttribArray(static_cast<GLuint>(texCoord));
  // A vertex is four floats, position then texture coordinate: the stride is 4 * 4 = 16 bytes and
  // the second pair starts 2 floats in.
  glVertexAttribPointer(static_cast<GLuint>(position), 2, GL_FLOAT, GL_FALSE, 16, kUnitQuad);
  glVertexAttribPointer(static_cast<GLuint>(texCoord), 2, GL_FLOAT, GL_FALSE, 16, kUnitQuad + 2);
  draw_path::drawIssued(draw_path::fill::textured);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

std::optional<effect_helper2::FramebufferAndTexture> effect_helper2::createFramebufferAndTexture(
    int width, int height, bool alphaBlending, const std::string& identifier) {
  GlFramebuffer framebuffer = generateFramebuffer();
  GLuint texture = 0;  // registered with the director only once the pair is complete
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  GLint previous = 0;
  // The caller may be rendering into a framebuffer of its own, so its binding is put back before
  // the status is judged.
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  const GLenum format = alphaBlending ? GL_RGBA : GL_RGB;
  glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), width, height, 0, format, GL_UNSIGNED_BYTE, nullptr);
  // Retries with 16 bits a pixel when the driver rejects this format combination; the status is
  // then read afresh, so either attempt can succeed.
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_UNSUPPORTED)
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), width, height, 0, format,
                 alphaBlending ? GL_UNSIGNED_SHORT_4_4_4_4 : GL_UNSIGNED_SHORT_5_6_5, nullptr);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    log("Framebuffer is not complete: ", identifier);
    glDeleteTextures(1, &texture);
    return std::nullopt;  // the framebuffer's handle frees it
  }
  return FramebufferAndTexture{std::move(framebuffer), adoptTexture(texture, identifier)};
}

void effect_helper2::ViewportHelper::setViewport(GLint x, GLint y, GLsizei w, GLsizei h) {
  // One saved viewport per helper: a second call before restoreViewport overwrites the first.
  glGetIntegerv(GL_VIEWPORT, saved_);
  glViewport(x, y, w, h);
}

void effect_helper2::ViewportHelper::restoreViewport() const { glViewport(saved_[0], saved_[1], saved_[2], saved_[3]); }

void checkGlError(const char* where) {
  // glGetError also clears the flag it returns, so an error is reported once, at the first check
  // after it.
  const GLenum error = glGetError();
  if (error == GL_NO_ERROR) return;
  char line[160];
  std::snprintf(line, sizeof line, "Error: %d, message: %s", static_cast<int>(error), where);
  logLine(line);
}

}  // namespace zt
