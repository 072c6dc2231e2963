// The particle emitter: a sprite texture, 100 particles to begin with and the settings the
// ads pass (frequency, position, angle, spread, emitter shape and radius, size, speed,
// lifespan, fade-out), made by one factory with the built-in defaults; `start` begins
// emitting, `update` ages, moves and creates particles from the host clock, `draw` draws
// them in one call with a node's full transform. Each emitter owns its texture and frees it
// in `release` (or when destroyed). Application thread, with the GL context current.
//
// Units (the settings reach the emitter as the ads pass them):
// - `frequency`: new particles per second. When more particles live than `particleData`
//   holds, it is replaced by one twice as large (up to kParticleLimit), so the stream keeps
//   its rate; that allocation happens only when a new peak is reached, never in a steady
//   stream.
// - `x`, `y`, `radius`: emitter units of half the logical screen width (240 units on the
//   480-unit screen), in the drawing node's own frame; `y` grows upwards there.
// - `speed`, `speedVariation`: emitter units per 16.66 ms (one nominal frame), applied by
//   the real elapsed time; a negative speed moves against `angle`.
// - `angle`, `angleVariation`: given in degrees, held in radians; 0 is the node's +x axis,
//   positive turns anticlockwise.
// - `size`: a particle's side in logical units.
// - `lifespan`, `fadeoutTime`: ms; a particle fades linearly to 0 over its last
//   `fadeoutTime` ms (the whole life when longer).
// - `shape`: `circle` spreads births uniformly over a disc of `radius`; `line` over a
//   segment of half-length `radius` through the emitter, across the emission direction.
#pragma once

#include <GLES2/gl2.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/mat4.h"
#include "framework/draw/gl_handles.h"

namespace zt {
class object;
}

namespace zt::adkit {

enum class emitter_shape { circle, line };

// One particle: where it was born, how it moves, and what the draw uploads of it.
struct ParticleData {
  float x0 = 0, y0 = 0;  // birth place, emitter units
  float vx = 0, vy = 0;  // emitter units per ms
  double bornMs = 0;
  float x = 0, y = 0;  // current place, emitter units
  float alpha = 0;
  bool live = false;
};

struct emitter_settings {
  double frequency = 380;
  double x = 0, y = 0;
  double angle = 0;           // radians
  double angleVariation = 0;  // radians (30 degrees by default, see particle_properties)
  double radius = 0.1;
  emitter_shape shape = emitter_shape::circle;
  double size = 30;
  double speed = 0.005;
  double speedVariation = 0.001;
  double lifespan = 1000;
  double fadeoutTime = 300;
};

// What a caller passes; every setting left empty takes its default. Angles in degrees.
struct particle_properties {
  std::optional<std::string> image;  // required: the sprite picture's name
  std::optional<int> initialParticleCount;
  std::optional<GLenum> blendFuncTargetMode;
  std::optional<double> frequency, x, y, angle, angleVariation, radius, size, speed, speedVariation, lifespan,
      fadeoutTime;
  std::optional<emitter_shape> shape;
};

inline constexpr int kParticleCapacity = 100;
// No emitter keeps more alive: a bound on memory and on one draw's vertices.
inline constexpr int kParticleLimit = 6400;
inline constexpr double kDefaultAngleVariationDegrees = 30;

class particle_emitter {
 public:
  static constexpr int maxParticleCount = kParticleCapacity;

  std::vector<ParticleData> particleData = std::vector<ParticleData>(kParticleCapacity);
  double timestamp = 0;                  // host clock (ms) of the previous update
  double particleCreationTimestamp = 0;  // host clock of the last creation
  int initialParticleCount = 0;
  GLenum blendFuncTargetMode = GL_ONE_MINUS_SRC_ALPHA;
  emitter_settings emitter;

  GLuint textureId() const { return texture_.get(); }
  int liveCount() const { return live_; }
  bool started() const { return started_; }

  // Begins emitting now (host clock), with `initialParticleCount` particles at once.
  void start();
  // Creates, ages, moves and fades particles up to the host clock's present time.
  void update();
  // Draws the live particles, `node`'s frame placing the emitter: its projection, the view
  // it is drawn under and its model matrix, so the particles move with everything above it.
  // Returns the number of draw calls issued (0 or 1).
  int draw(const object& node, double alpha = 1);
  // Frees the texture; the emitter draws nothing afterwards. May run more than once.
  void release() { texture_.reset(); }

  // Use makeParticleEmitter.
  particle_emitter(GlTexture texture, std::uint64_t seed);

 private:
  void spawn(double nowMs);
  // Doubles `particleData` (and the vertices) when every particle lives; false at the limit.
  bool makeRoom();
  double nextRandom();  // [0, 1)

  GlTexture texture_;
  std::uint64_t random_;  // the emitter's own stream, seeded from the app's at creation
  int live_ = 0;
  bool started_ = false;
  // The birth pace: births counted since `paceStartMs_` at `paceRate_` (a new rate starts anew).
  double paceStartMs_ = 0, paceRate_ = 0;
  long long paceBirths_ = 0;
  // Six corners per particle of x, y, u, v, alpha; filled in place at each draw.
  std::vector<float> vertices_ = std::vector<float>(size_t{kParticleCapacity} * 6 * 5);
};

struct emitter_result {
  std::unique_ptr<particle_emitter> emitter;  // null on failure
  std::string message;                        // why it is null
};

// The one factory. Without `image`: no emitter, "Texture has not been specified". The sprite
// comes from the open ad package while there is one, else the documents folder when it has
// a file of that name, else the resources; none: "Could not load bitmap: '<name>'". Both
// messages are also logged. The texture clamps to its edges with linear filtering.
emitter_result makeParticleEmitter(const particle_properties& properties);

// Degrees to radians, as the factory stores angles.
double emitterRadians(double degrees);

}  // namespace zt::adkit
