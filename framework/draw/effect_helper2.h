// The GL program helper every drawable uses (also reachable under the component path
// "effect_helper"): builds a shader program and looks up its attribute and uniform
// locations (a GlProgramRecord), draws the shared unit quad, makes framebuffer-and-texture
// pairs and saves and restores viewports; ProgramSlot keeps each drawable class's program
// for the context it was built in. Application thread, with the GL context current.
#pragma once

#include <GLES2/gl2.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/core/gl_state.h"
#include "framework/draw/gl_handles.h"

namespace zt {

// A linked program and the location of every variable that was asked for, stored under
// the variable's name + "_handle". A record never holds the location -1.
struct GlProgramRecord {
  GLuint program = 0;
  std::vector<std::pair<std::string, GLint>> handles;
  // The two attributes every drawable's program has, kept apart for drawQuad (a name
  // search per draw would cost more than the draw's own GL calls); -1 when not asked for.
  GLint a_position_handle = -1;
  GLint a_tex_coordinate_handle = -1;
  // The location of `name` + "_handle" ("a_position_handle"), or -1 when not asked for.
  GLint handle(std::string_view handleName) const;
};

// The unit quad: (x, y, u, v) for (-1,-1,0,0), (1,-1,1,0), (-1,1,0,1), (1,1,1,1).
inline constexpr float kUnitQuad[16] = {-1, -1, 0, 0, 1, -1, 1, 0, -1, 1, 0, 1, 1, 1, 1, 1};

class effect_helper2 {
 public:
  struct Loaded {
    std::optional<GlProgramRecord> record;
    std::string message;  // why there is no record
  };
  static Loaded loadProgram(std::string_view vertexShader, std::string_view fragmentShader,
                            const std::vector<std::string>& attributes, const std::vector<std::string>& uniforms);

  // Draws the unit quad with a program in use that has a_position and a_tex_coordinate.
  static void drawQuad(const GlProgramRecord& record);

  struct FramebufferAndTexture {
    GlFramebuffer framebuffer;
    GlTexture texture;  // registered with the director under `identifier`
  };
  // nullopt and the log line "Framebuffer is not complete" when the framebuffer cannot be
  // completed (its objects are deleted again). Leaves the previous framebuffer bound.
  static std::optional<FramebufferAndTexture> createFramebufferAndTexture(int width, int height, bool alphaBlending,
                                                                          const std::string& identifier);

  class ViewportHelper {
   public:
    void setViewport(GLint x, GLint y, GLsizei w, GLsizei h);
    void restoreViewport() const;

   private:
    GLint saved_[4] = {0, 0, 0, 0};
  };
  static ViewportHelper getViewportHelper() { return {}; }
};
using effect_helper = effect_helper2;

// The one place a drawable class keeps its program: `build` runs at the first get() and
// again at the first get() after a host has made a new GL context current
// (gl_state::contextMadeCurrent), because a program name made in one context means nothing
// in another. The program lives in the slot, so a pointer into it (a node's glProgram)
// stays valid and sees the rebuilt one. The earlier program is not deleted: it belongs to
// the earlier context, which frees it. `Program` is the class's record of the linked
// program and the locations its draw sets; `build` logs its own failure.
template <class Program>
class ProgramSlot {
 public:
  using Build = Program (*)();
  explicit ProgramSlot(Build build) : build_(build) {}
  ProgramSlot(const ProgramSlot&) = delete;
  ProgramSlot& operator=(const ProgramSlot&) = delete;

  // The program for the context current now; a draw may call it every time (one compare).
  const Program& get() {
    const unsigned generation = gl_state::contextGeneration();
    if (!built_ || builtFor_ != generation) {
      program_ = build_();
      builtFor_ = generation;
      built_ = true;
    }
    return program_;
  }

 private:
  Build build_;
  Program program_{};
  unsigned builtFor_ = 0;
  bool built_ = false;
};

// Logs "Error: %d, message: %s" when the GL error flag is set; `where` names the drawable
// family and step ("image 3").
void checkGlError(const char* where);

}  // namespace zt
