// video: a quad showing the frames of a host video player, of the logical screen's size
// unless its owner resizes it. The source is an "http://" or "https://" address, streamed,
// or the name of an entry of the open ad package, copied into the documents file of that
// name for the player. The player starts by itself once prepared; owners use `player`
// directly. Unload stops the player; the player and its texture are the player's.
// Application thread, with the GL context current.
#pragma once

#include <memory>
#include <string>

#include "framework/core/quad.h"
#include "framework/draw/effect_helper2.h"
#include "platform/video.h"

namespace zt {

class video : public quad {
 public:
  explicit video(const std::string& source);
  static std::shared_ptr<video> create(const std::string& source) { return make<video>(source); }

  // Null when video is unavailable (old phone system, no player to be had).
  std::shared_ptr<host::VideoPlayer> player;
  // The class's program, set only when the player opened its source.
  const GlProgramRecord* glProgram = nullptr;

  // Nothing without a player.
  void play();
  void stop();

 private:
  bool stopped_ = false;  // unload ran: a second unload (destruction) stops nothing
};

// True for a name that is one path component of the documents folder.
bool isSingleFileName(const std::string& name);

}  // namespace zt
