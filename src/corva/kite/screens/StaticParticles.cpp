/*
 * Advances and draws the emitters of one manager. In self-timed mode a drawing passes the elapsed
 * time to update before it draws; otherwise the owner calls update. An update that finds or leaves
 * emitters requests a redraw.
 */
#include "corva/kite/screens/StaticParticles.hpp"

#include <algorithm>

#include "corva/kite/screens/particle_emitters.hpp"

namespace corva::kite {

namespace {
// Shorter gaps keep accumulating, so that fast redraws still advance.
constexpr std::uint64_t least_step_ms = 5;
// A long pause is not caught up in one go.
constexpr std::uint64_t longest_step_ms = 100;
}  // namespace

StaticParticles::StaticParticles() { set_up(); }

StaticParticles::StaticParticles(Control& parent) : BasicStatic(parent, "") { set_up(); }

StaticParticles::~StaticParticles() = default;

void StaticParticles::set_up() {
  timer_.restart();
  set_input_transparent(true);
}

void StaticParticles::on_draw(Kite::Graphics& g) {
  if (self_timed_) {
    const std::uint64_t elapsed = timer_.elapsed_ms();
    // The timer restarts only after an advance: of two drawings at 4 and 8 ms, the first changes
    // nothing and the second advances by 8 ms.
    if (elapsed > least_step_ms) {
      update(static_cast<float>(std::min(elapsed, longest_step_ms)) / 1000.0F);
      timer_.restart();
    }
  }
  manager_.draw(&g);
}

ParticleEmitter* StaticParticles::add_emitter(Kite::Image* image, const ParticleSettings& settings, float x,
                                              float y) {
  return manager_.add_emitter(image, settings, x, y);
}

ParticleEmitter* StaticParticles::add_skin_emitter(const std::string& skin_path, float x, float y) {
  return make_particle_emitter(manager_, skin_path, {x, y});
}

ParticleEmitter* StaticParticles::add_skin_emitter_at(const std::string& skin_path,
                                                      const math::Point2<int>& position) {
  return make_particle_emitter_at(manager_, skin_path, position);
}

bool StaticParticles::contains(const ParticleEmitter* emitter) const { return manager_.contains(emitter); }
void StaticParticles::clear() { manager_.clear(); }
// The timer is not restarted here, so the first drawing after switching on counts the time since
// the last restart, up to the longest step.
void StaticParticles::set_self_timed(bool self_timed) { self_timed_ = self_timed; }

void StaticParticles::update(float dt) {
  // Noted before the update so that, if it leaves the manager empty, one last redraw still takes
  // the old particles off the screen.
  const bool had_emitters = manager_.has_emitters();
  manager_.update(dt);
  if (had_emitters || manager_.has_emitters()) request_redraw();
}

}  // namespace corva::kite
