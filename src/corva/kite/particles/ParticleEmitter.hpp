#pragma once

#include <array>

#include "corva/kite/particles/Particle.hpp"
#include "corva/kite/particles/ParticleSettings.hpp"

namespace Kite {
class Graphics;
class Image;
}  // namespace Kite

namespace corva::kite {

// Emits particles from a point at the settings' rate, moves them and draws
// each as a tinted copy of one image. All particle storage lives inside the
// emitter: dead particles are replaced by the last live one.
class ParticleEmitter {
 public:
  static constexpr int max_particles = 500;
  static constexpr float stopped = -2.0f;
  static constexpr float endless = -1.0f;

  // Stopped; a step rate of 0 steps once per update with the update's time.
  // The image is not owned.
  ParticleEmitter(const ParticleSettings& settings, Kite::Image* image, float step_rate);

  void start(float x, float y);
  // Emission ends; live particles go on unless cleared.
  void stop(bool clear_particles);
  void restart_clock();
  // With move_particles the live particles move along rigidly; without, the
  // next step emits along the way from the old position to the new one.
  void set_position(float x, float y, bool move_particles);
  void update(float seconds);
  void step(float seconds);
  void draw(Kite::Graphics* graphics);

  int particle_count() const { return live_count_; }
  float clock() const { return clock_; }
  bool is_additive() const { return additive_; }
  const Particle& particle(int index) const { return particles_[static_cast<std::size_t>(index)]; }

 private:
  void move_particles(float seconds);
  void emit(float seconds);
  void emit_one(Particle& particle);
  void draw_particle(Kite::Graphics* graphics, const Particle& particle, bool through_3d);

  ParticleSettings settings_;
  Kite::Image* image_;
  bool additive_;
  float step_period_;
  float step_accumulator_ = 0;
  float clock_ = stopped;
  float emission_carry_ = 0;
  math::Vector2<float> previous_position_;
  math::Vector2<float> position_;
  int live_count_ = 0;
  std::array<Particle, max_particles> particles_;
};

}  // namespace corva::kite
