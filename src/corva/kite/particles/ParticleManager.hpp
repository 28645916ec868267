#pragma once

#include <array>
#include <memory>

#include "corva/kite/particles/ParticleEmitter.hpp"

namespace corva::kite {

// Up to 100 emitters advanced together in fixed sub-steps of 0.01 s, so that
// motion does not depend on the frame rate. An emitter that has stopped
// emitting and has no particle left is deleted in the sub-step it empties.
class ParticleManager {
 public:
  static constexpr int max_emitters = 100;
  static constexpr float sub_step = 0.01f;

  // The step rate is handed to every emitter made here (0: one step per update).
  explicit ParticleManager(float step_rate = 0);
  ~ParticleManager();
  ParticleManager(const ParticleManager&) = delete;
  ParticleManager& operator=(const ParticleManager&) = delete;

  // At most one second is caught up; older time is dropped.
  void update(float seconds);
  void draw(Kite::Graphics* graphics);
  // A new emitter started at (x, y), owned by the manager; null when 100 exist.
  ParticleEmitter* add_emitter(Kite::Image* image, const ParticleSettings& settings, float x, float y);
  void clear();
  bool contains(const ParticleEmitter* emitter) const;
  bool has_emitters() const { return count_ > 0; }
  int emitter_count() const { return count_; }

 private:
  void sub_step_all();

  float accumulator_ = 0;
  float step_rate_;
  int count_ = 0;
  std::array<std::unique_ptr<ParticleEmitter>, max_emitters> emitters_;
};

}  // namespace corva::kite
