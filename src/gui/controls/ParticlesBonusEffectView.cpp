/*
 * Runs a particle manager for a bonus effect: `start_burst` adds an emitter at a position read
 * from the skin, `update` moves the particles and `draw` paints them. Both calls that change the
 * particles first switch to the effect's own random sequence.
 */
#include "gui/controls/ParticlesBonusEffectView.hpp"

#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/particles/ParticleManager.hpp"
#include "corva/kite/screens/particle_emitters.hpp"
#include "gui/renderers/OwnRandomSequence.hpp"

namespace corva::tidewell::gui {

struct ParticlesBonusEffectView::Impl {
  std::string skin_path;
  // Read once, so that each burst only asks the skin's caches.
  math::Point2<int> position;
  kite::ParticleManager particles;
  OwnRandomSequence sequence;
};

ParticlesBonusEffectView::ParticlesBonusEffectView(logic::Game* game, core::Session* session,
                                                   logic::bonus::BonusKind kind)
    : BonusEffectViewBase(game, session), impl_(std::make_unique<Impl>()) {
  impl_->skin_path = bonus_effect_skin_path(kind);
  if (kite::Skin* skin = kite::properties_skin()) impl_->position = skin->position(impl_->skin_path);
}

ParticlesBonusEffectView::~ParticlesBonusEffectView() = default;

const kite::ParticleManager& ParticlesBonusEffectView::particles() const { return impl_->particles; }

void ParticlesBonusEffectView::update(float dt) {
  // The guard needs a name: it has to live until the end of the method, and an unnamed temporary
  // would be destroyed before the particles are updated.
  const auto own = impl_->sequence.enter();
  impl_->particles.update(dt);
}

void ParticlesBonusEffectView::draw(Kite::Graphics& graphics) { impl_->particles.draw(&graphics); }

void ParticlesBonusEffectView::start_burst() {
  // Held here too, so that creating an emitter draws from the same sequence as updating it.
  const auto own = impl_->sequence.enter();
  kite::make_particle_emitter_at(impl_->particles, impl_->skin_path, impl_->position);
}

}  // namespace corva::tidewell::gui
