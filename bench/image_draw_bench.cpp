// The cost of drawing pictures through the scene graph against the limit of this design:
// 2,000 picture nodes (20 owning `image` nodes and 1,980 `image_ref` sharers over their 20
// textures, one node in ten moved by a tween every frame) drawn by the director, beside a
// flat loop that issues exactly the same GL calls, in the same order and in the same GL
// context, from arrays captured from those nodes. The viewport is 1 x 1 so that
// rasterisation does not hide the CPU cost. Also counts the scene graph's heap allocations
// per frame, which must be 0 in steady state. Both fail on a GL error, and the flat loop
// fails unless it leaves the pixel the scene graph drew (not the clear colour).
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>

#include "bench/support/alloc_counter.h"
#include "bench/support/bench_host.h"
#include "framework/core/globals.h"
#include "framework/core/scene.h"
#include "framework/draw/image.h"
#include "framework/draw/image_ref.h"

namespace {

constexpr int kNodes = 2000;
constexpr int kTextures = 20;

using Rgba = std::array<uint8_t, 4>;

// The one pixel of the 1 x 1 viewport.
Rgba drawnPixel() {
  Rgba p{};
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
  return p;
}

struct Bench {
  zt::host::HeadlessHost& host = zt::bench::benchHost({.widthPx = 16, .heightPx = 16});
  std::shared_ptr<zt::object> root;
  std::vector<std::shared_ptr<zt::quad>> nodes;

  void setUp() {
    zt::host::install(host.services());
    zt::layoutOffset = {0, 0};
    zt::layoutWidth = 1;
    zt::layoutHeight = 1;
    root = zt::object::create("root");
    std::vector<std::shared_ptr<zt::quad>> owners;
    for (int t = 0; t < kTextures; ++t) {
      // Opaque, and each texture its own grey, so that the drawn pixel tells draws apart.
      zt::host::Bitmap b{16, 16, std::vector<uint8_t>(16 * 16 * 4, static_cast<uint8_t>(40 + 10 * t))};
      for (size_t a = 3; a < b.rgba.size(); a += 4) b.rgba[a] = 255;
      owners.push_back(zt::image::create(b));
    }
    for (int i = 0; i < kNodes; ++i) {
      std::shared_ptr<zt::quad> node = i < kTextures
                                           ? owners[static_cast<size_t>(i)]
                                           : zt::image_ref::create(*owners[static_cast<size_t>(i % kTextures)]);
      node->position = zt::vec3{static_cast<double>(i % 40) * 10 - 200, static_cast<double>(i / 40) * 10 - 250, 0};
      if (i % 10 == 0) node->anim.animate(*node, {.to = {{node->position.x, 1e6}}, .time = 1e12});
      root->add(node);
      nodes.push_back(node);
    }
    zt::scene::instance().openScene(root);
    for (int i = 0; i < 3; ++i) frame();
  }
  void frame() {
    host.frame();
    zt::scene::instance().draw();
    glFinish();
  }
  ~Bench() {
    nodes.clear();
    root.reset();
    zt::scene::destroyInstance();
  }
};

void BM_SceneGraphImages(benchmark::State& state) {
  Bench b;
  b.setUp();
  const long before = zt::bench::allocationCount();
  long frames = 0;
  for (auto _ : state) {
    b.frame();
    ++frames;
  }
  state.counters["allocs_per_frame"] = frames ? static_cast<double>(zt::bench::allocationCount() - before) / frames : 0;
  state.counters["per_node"] = benchmark::Counter(static_cast<double>(frames) * kNodes,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  if (zt::bench::glWorkSucceeded(state)) zt::bench::workSucceeded(state, drawnPixel()[0] != 0, "drawing the pictures");
}
BENCHMARK(BM_SceneGraphImages)->Unit(benchmark::kMillisecond);

// One draw as the nodes issue it, captured after the scene graph has drawn once.
struct FlatDraw {
  GLuint program, texture;
  GLint uTexture, uAlpha, uBlackness, uProjection, uView, uModel, aPosition, aTexCoord;
  float alpha, blackness;
  zt::Mat4 projection, view, model;
};

void BM_FlatLoopSameCalls(benchmark::State& state) {
  Bench b;
  b.setUp();
  const Rgba sceneGraphPixel = drawnPixel();
  std::vector<FlatDraw> draws;
  for (size_t i = 0; i < b.nodes.size(); ++i) {
    const zt::quad& n = *b.nodes[i];
    const zt::GlProgramRecord* record =
        i < kTextures ? static_cast<const zt::image&>(n).glProgram : static_cast<const zt::image_ref&>(n).glProgram;
    draws.push_back({record->program, n.texture_id, record->handle("u_texture"), record->handle("u_alpha"),
                     i < kTextures ? -1 : record->handle("u_blackness"), record->handle("u_projection"),
                     record->handle("u_view"), record->handle("u_model"), record->a_position_handle,
                     record->a_tex_coordinate_handle, 1.0f, 1.0f, n.projectionMat4, *n.viewMat4, n.quadModelMat4});
  }
  for (auto _ : state) {
    b.host.frame();
    // The director's frame: the viewport and two clears, then the state its state cache,
    // forgotten at each frame, sets again at the root (and the program at the first draw).
    glViewport(0, 0, 1, 1);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    GLuint current = 0;
    for (const FlatDraw& d : draws) {
      if (d.program != current) {
        glUseProgram(d.program);
        current = d.program;
      }
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, d.texture);
      glUniform1i(d.uTexture, 0);
      glUniform1f(d.uAlpha, d.alpha);
      if (d.uBlackness >= 0) glUniform1f(d.uBlackness, d.blackness);
      glUniformMatrix4fv(d.uProjection, 1, GL_FALSE, d.projection.data());
      glUniformMatrix4fv(d.uView, 1, GL_FALSE, d.view.data());
      glUniformMatrix4fv(d.uModel, 1, GL_FALSE, d.model.data());
      glBindBuffer(GL_ARRAY_BUFFER, 0);
      glEnableVertexAttribArray(static_cast<GLuint>(d.aPosition));
      glEnableVertexAttribArray(static_cast<GLuint>(d.aTexCoord));
      glVertexAttribPointer(static_cast<GLuint>(d.aPosition), 2, GL_FLOAT, GL_FALSE, 16, zt::kUnitQuad);
      glVertexAttribPointer(static_cast<GLuint>(d.aTexCoord), 2, GL_FLOAT, GL_FALSE, 16, zt::kUnitQuad + 2);
      glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }
    glFinish();
  }
  state.counters["per_node"] = benchmark::Counter(static_cast<double>(state.iterations()) * kNodes,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  if (zt::bench::glWorkSucceeded(state))
    zt::bench::workSucceeded(state, sceneGraphPixel[0] != 0 && drawnPixel() == sceneGraphPixel,
                             "drawing the scene graph's pixel");
}
BENCHMARK(BM_FlatLoopSameCalls)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
