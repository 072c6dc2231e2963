// The particle splash template (ads/particle_splash.h): "splash.jpg" and the container of
// the two "lumi.png" streams, a quarter turn about z, 15 units above the centre.
// Application thread only.
#include "ads/particle_splash.h"

#include <numbers>

#include "framework/adkit/ad_templates.h"
#include "framework/core/main.h"
#include "framework/draw/image.h"

namespace zt::particles {

particle_layer::particle_layer(std::string name) : object(std::move(name)) {
  step = [this](double) {
    for (auto& e : emitters_) e->update();
    requestRepaint();
  };
  preDraw = [this](double) {
    drawCalls_ = 0;
    for (auto& e : emitters_) drawCalls_ += e->draw(*this, absolutealpha());
  };
  // The sprites' textures go with the ad, not with the process.
  unload = [this] {
    for (auto& e : emitters_) e->release();
  };
}

adkit::particle_properties firstStream() {
  adkit::particle_properties p;
  p.image = "lumi.png";
  p.blendFuncTargetMode = GL_ONE;
  p.shape = adkit::emitter_shape::line;
  p.radius = 2;
  p.frequency = 350;
  p.angleVariation = 25;
  p.size = 25;
  p.speed = -0.011;
  p.speedVariation = 0.02;
  p.lifespan = 1000;
  p.fadeoutTime = 1000;
  return p;
}

adkit::particle_properties secondStream() {
  adkit::particle_properties p = firstStream();
  p.frequency = 250;
  p.angleVariation = 5;
  p.size = 20;
  p.speed = -0.008;
  p.speedVariation = 0.01;
  p.lifespan = 3000;
  p.fadeoutTime = 3000;
  return p;
}

namespace {

std::shared_ptr<object> build() {
  auto root = object::create("particle splash");
  root->add(image::create("splash.jpg"));
  auto layer = particle_layer::create("particles");
  layer->rotate.z = std::numbers::pi / 2;
  layer->position.y = -15;
  // An emitter that cannot be made is left out; the picture shows without it.
  for (const adkit::particle_properties& p : {firstStream(), secondStream()}) {
    adkit::emitter_result made = adkit::makeParticleEmitter(p);
    if (!made.emitter) continue;
    made.emitter->start();
    layer->addEmitter(std::move(made.emitter));
  }
  root->add(layer);
  return root;
}

}  // namespace

void registerParticleSplashAd() { adkit::registerAdTemplate(kParticleSplashMd5, build); }

}  // namespace zt::particles
