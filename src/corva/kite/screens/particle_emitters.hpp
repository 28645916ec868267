#pragma once

#include <string>

#include "corva/math/Point2.hpp"

namespace corva::kite {

class ParticleEmitter;
class ParticleManager;

// An emitter described by a node of the properties skin (its "path" names
// the particle image, its "psi" the settings), added to the manager, which
// owns it. Null when the image does not load or the manager is full.
ParticleEmitter* make_particle_emitter(ParticleManager& manager, const std::string& skin_path,
                                       const math::Point2<float>& position);
ParticleEmitter* make_particle_emitter_at(ParticleManager& manager, const std::string& skin_path,
                                          const math::Point2<int>& position);
// At the node's "position", (0, 0) without one.
ParticleEmitter* make_particle_emitter_at_skin_position(ParticleManager& manager, const std::string& skin_path);

}  // namespace corva::kite
