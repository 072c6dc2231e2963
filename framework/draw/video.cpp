#include "framework/draw/video.h"

#include <cstdio>
#include <cstdlib>

#include "framework/core/gl_state.h"
#include "framework/core/globals.h"
#include "framework/core/log.h"
#include "framework/core/zipfile.h"
#include "framework/draw/shader_texts.h"
#include "platform/ascii.h"
#include "platform/platform.h"
#include "platform/printable.h"

namespace zt {
namespace {

struct Program {
  std::optional<GlProgramRecord> record;
  GLint texture = -1, alpha = -1, projection = -1, view = -1, model = -1;
};

const Program& program() {
  static ProgramSlot<Program> slot([] {
    Program out;
    auto loaded = effect_helper2::loadProgram(shaderText("video.vert"), shaderText("video.frag"),
                                              {"a_position", "a_tex_coordinate"},
                                              {"u_texture", "u_model", "u_view", "u_projection", "u_alpha"});
    if (!loaded.record) {
      log("ERROR: video program: ", loaded.message);
      return out;
    }
    const GlProgramRecord& r = *loaded.record;
    out.texture = r.handle("u_texture");
    out.alpha = r.handle("u_alpha");
    out.projection = r.handle("u_projection");
    out.view = r.handle("u_view");
    out.model = r.handle("u_model");
    out.record = std::move(loaded.record);
    return out;
  });
  return slot.get();
}

bool isAddress(const std::string& source) { return source.starts_with("http://") || source.starts_with("https://"); }

// The entry to copy: the one named exactly as the source, else the last one listed
// whose name contains it; empty when none does.
std::string packageEntry(const std::string& source) {
  if (!zipfile) return {};
  std::string found;
  for (const std::string& name : zipfile->entries()) {
    if (name == source) return name;
    if (name.find(source) != std::string::npos) found = name;
  }
  return found;
}

}  // namespace

bool isSingleFileName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

bool isVideoFileName(const std::string& name) {
  if (!isSingleFileName(name)) return false;
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) return false;  // no extension, or nothing but one
  const std::string_view extension = std::string_view(name).substr(dot);
  for (std::string_view known : {".mp4", ".m4v", ".mov", ".3gp", ".webm", ".mkv"})
    if (ascii::equalsIgnoringCase(extension, known)) return true;
  return false;
}

video::video(const std::string& source) : quad("video(" + source + ")") {
  // The phone system's version, asked of the host itself: the build's `appOs` names the
  // phone system the build was made for, not the one it runs on.
  host::App& app = *host::platform().app;
  if (app.osName() == "android") {
    const std::string version = app.osVersion();
    if (std::atof(version.c_str()) < 14) {
      log("NOTE: disabled video due to OS version: ", version);
      return;
    }
  }
  std::string message;
  player = host::platform().video->createPlayer(message);
  if (!player) {
    log("ERROR: video player returned: ", message);
    return;
  }

  std::string location = source;
  if (zipfile != nullptr) {
    // A name from a package: a package entry only, never an address (the ad would fetch
    // whatever its package says), and only a video name, so its copy can never replace
    // the app's settings, the tracked flight, the ad feed or another ad's package.
    if (!isVideoFileName(source)) {
      log("ERROR: video name refused: ", host::printableName(source));
      return;
    }
    const std::string entry = packageEntry(source);
    if (entry.empty()) {
      // Never fall back to what the documents folder holds: that may be another ad's video.
      log("ERROR: video not in the ad package: ", host::printableName(source));
      return;
    }
    const std::string copy = std::string(kPackageVideoFolder) + source;
    const std::optional<std::string> bytes = zipfile->read(entry);
    if (!bytes || !host::platform().files->writeDocument(copy, *bytes)) return;
    location = host::platform().files->documentsRoot() + "/" + copy;
  } else if (!isAddress(source)) {
    if (!isSingleFileName(source)) {
      log("ERROR: video name refused: ", host::printableName(source));
      return;
    }
    // Without an open package there is nothing to copy from.
    log("ERROR: video not in the ad package: ", host::printableName(source));
    return;
  }

  const host::VideoPlayer::OpenResult opened = player->open(location);
  player->prepareAsync();
  host::VideoPlayer& p = *player;
  p.onBufferingUpdate = [](double percent) {
    char line[64];
    std::snprintf(line, sizeof line, "Buffering update: %f", percent);
    logLine(line);
  };
  p.onPrepared = [&p] {
    log("onPrepared");
    p.play();
  };
  p.onCompletion = [] { log("onCompletion"); };
  p.onError = [] { log("onError"); };
  if (!opened.ok) {
    log("ERROR: video player open returned: ", opened.status);
    return;
  }
  p.setLooping(false);
  const Program& prog = program();
  glProgram = prog.record ? &*prog.record : nullptr;
  checkGlError("video");
  glBindTexture(GL_TEXTURE_2D, p.textureName());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  checkGlError("video wraps");

  preDraw = [this](double) {
    if (!player || !glProgram) return;
    const Program& pr = program();
    player->updateTexture();
    gl_state::useProgram(glProgram->program);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, player->textureName());
    glUniform1i(pr.texture, 0);
    glUniform1f(pr.alpha, static_cast<float>(absolutealpha()));
    glUniformMatrix4fv(pr.projection, 1, GL_FALSE, projectionMat4.data());
    glUniformMatrix4fv(pr.view, 1, GL_FALSE, viewMat4->data());
    glUniformMatrix4fv(pr.model, 1, GL_FALSE, quadModelMat4.data());
    effect_helper2::drawQuad(*glProgram);
  };
  unload = [this] {
    if (!player || stopped_) return;
    stopped_ = true;
    log("calling stop for video");
    player->stop();
  };
}

void video::play() {
  if (player) player->play();
}

void video::stop() {
  if (player) player->stop();
}

}  // namespace zt
