#pragma once

#include <cstdint>
#include <string>

#include "corva/Timer.hpp"
#include "corva/kite/particles/ParticleManager.hpp"
#include "corva/kite/screens/BasicStatic.hpp"
#include "corva/math/Point2.hpp"

namespace corva::kite {

// A static control that draws the emitters of its particle manager and
// never takes the mouse. Its owner advances it, or, when self-timed, it
// advances itself at each drawing by the time since the last advance.
class StaticParticles : public BasicStatic {
 public:
  StaticParticles();
  explicit StaticParticles(Control& parent);
  ~StaticParticles() override;

  void on_draw(Kite::Graphics& g) override;

  // Null when the manager is full.
  ParticleEmitter* add_emitter(Kite::Image* image, const ParticleSettings& settings, float x, float y);
  // From a node of the properties skin; null when its image does not load.
  ParticleEmitter* add_skin_emitter(const std::string& skin_path, float x, float y);
  ParticleEmitter* add_skin_emitter_at(const std::string& skin_path, const math::Point2<int>& position);
  bool contains(const ParticleEmitter* emitter) const;
  void clear();
  void set_self_timed(bool self_timed);
  void update(float dt);

 private:
  void set_up();

  ParticleManager manager_;
  bool self_timed_ = false;
  Timer timer_;
};

}  // namespace corva::kite
