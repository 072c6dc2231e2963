// The particle splash ad: one full-screen picture with two glowing streams of particles
// drawn over it from a turned container, each an emitter of framework/adkit/particles.h.
// The container owns the emitters and frees their textures when the ad is released.
// Application thread only.
#pragma once

#include <memory>
#include <vector>

#include "framework/adkit/particles.h"
#include "framework/core/object.h"

namespace zt::particles {

inline constexpr const char* kParticleSplashMd5 = "08278f099a79a11f1b3a718a3520a009";

// A node that owns emitters: its step updates them (first to last) and asks for another
// frame, its draw draws them in its own frame under everything above it.
class particle_layer : public object {
 public:
  static std::shared_ptr<particle_layer> create(std::string name) { return make<particle_layer>(std::move(name)); }
  explicit particle_layer(std::string name);

  void addEmitter(std::unique_ptr<adkit::particle_emitter> emitter) { emitters_.push_back(std::move(emitter)); }
  const std::vector<std::unique_ptr<adkit::particle_emitter>>& emitters() const { return emitters_; }
  // Draw calls of the last frame (all emitters).
  int lastDrawCalls() const { return drawCalls_; }

 private:
  std::vector<std::unique_ptr<adkit::particle_emitter>> emitters_;
  int drawCalls_ = 0;
};

// The two streams' settings as the ad passes them.
adkit::particle_properties firstStream();
adkit::particle_properties secondStream();

// Registers the template (ads/components.cpp calls it).
void registerParticleSplashAd();

}  // namespace zt::particles
