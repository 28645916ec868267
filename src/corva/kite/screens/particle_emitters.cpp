/*
 * Turns a node of the properties skin into an emitter inside a particle manager. The two shorter
 * forms only prepare the position, one by converting integers to floats, the other by reading it
 * from the skin, and both end in make_particle_emitter.
 */
#include "corva/kite/screens/particle_emitters.hpp"

#include "corva/kite/particles/ParticleManager.hpp"
#include "corva/kite/screens/ToolkitHost.hpp"
#include "engine/Image.hpp"

namespace corva::kite {

ParticleEmitter* make_particle_emitter(ParticleManager& manager, const std::string& skin_path,
                                       const math::Point2<float>& position) {
  ToolkitSkin& skin = toolkit_properties_skin();
  // The skin's image cache keeps the image alive for the emitter.
  const std::shared_ptr<Kite::Image> image = skin.node_image(skin_path);
  // Tested before the settings are read, so a node without an image leaves the manager untouched.
  if (!image) return nullptr;
  return manager.add_emitter(image.get(), skin.particle_settings(skin_path), position.x, position.y);
}

ParticleEmitter* make_particle_emitter_at(ParticleManager& manager, const std::string& skin_path,
                                          const math::Point2<int>& position) {
  return make_particle_emitter(manager, skin_path,
                               {static_cast<float>(position.x), static_cast<float>(position.y)});
}

ParticleEmitter* make_particle_emitter_at_skin_position(ParticleManager& manager, const std::string& skin_path) {
  return make_particle_emitter_at(manager, skin_path, toolkit_properties_skin().position(skin_path));
}

}  // namespace corva::kite
