// video: a quad showing the frames of a host video player, of the logical screen's size
// unless its owner resizes it. While an ad package is open the source names one of its
// entries: a single file name with a video extension, copied into the documents folder
// "videos/" for the player (never the documents root, where the app's own files and the
// other ads' packages live) and never an address. Without a package the source is an
// "http://" or "https://" address, streamed. The player starts by itself once prepared;
// owners use `player` directly. Unload stops the player; the player and its texture are
// the player's. Application thread, with the GL context current.
#pragma once

#include <memory>
#include <string>
#include <string_view>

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
// True for a single file name with a stem and a video extension (".mp4", ".m4v", ".mov",
// ".3gp", ".webm", ".mkv", any letter case): the only names a package's video may have.
bool isVideoFileName(const std::string& name);

// The documents folder that package videos are copied into.
inline constexpr std::string_view kPackageVideoFolder = "videos/";

}  // namespace zt
