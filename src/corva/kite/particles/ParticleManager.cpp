/*
 * Turns uneven frame times into equal emitter steps and keeps the live emitters packed in the
 * slots below count_. The time given to update collects in the accumulator, and sub_step_all
 * spends it and removes finished emitters. Refilling a slot changes the emitter order, and with it
 * the order of drawing.
 */
#include "corva/kite/particles/ParticleManager.hpp"

namespace corva::kite {

ParticleManager::ParticleManager(float step_rate) : step_rate_(step_rate) {}

ParticleManager::~ParticleManager() = default;

void ParticleManager::update(float seconds) {
  accumulator_ += seconds;
  // The cap includes the remainder carried over: 0.005 s left plus a 3 s frame gives 1 s, about
  // 100 sub-steps.
  if (accumulator_ > 1.0f) accumulator_ = 1.0f;
  while (accumulator_ >= sub_step) {
    accumulator_ -= sub_step;
    sub_step_all();
  }
}

void ParticleManager::sub_step_all() {
  for (int i = 0; i < count_;) {
    ParticleEmitter& emitter = *emitters_[i];
    emitter.update(sub_step);
    if (emitter.clock() == ParticleEmitter::stopped && emitter.particle_count() == 0) {
      // The last emitter takes the finished one's slot and is stepped next.
      emitters_[i].reset();
      // With A, B, C and A finished at i = 0, count_ drops to 2 and C moves to slot 0; a finished
      // last emitter needs no move.
      if (i != --count_) emitters_[i] = std::move(emitters_[count_]);
      continue;
    }
    ++i;
  }
}

void ParticleManager::draw(Kite::Graphics* graphics) {
  for (int i = 0; i < count_; ++i) emitters_[i]->draw(graphics);
}

ParticleEmitter* ParticleManager::add_emitter(Kite::Image* image, const ParticleSettings& settings, float x, float y) {
  if (count_ == max_emitters) return nullptr;
  auto& slot = emitters_[count_++];
  slot = std::make_unique<ParticleEmitter>(settings, image, step_rate_);
  slot->start(x, y);
  return slot.get();
}

void ParticleManager::clear() {
  for (int i = 0; i < count_; ++i) emitters_[i].reset();
  count_ = 0;
}

bool ParticleManager::contains(const ParticleEmitter* emitter) const {
  for (int i = 0; i < count_; ++i)
    if (emitters_[i].get() == emitter) return true;
  return false;
}

}  // namespace corva::kite
