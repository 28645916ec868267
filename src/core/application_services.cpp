#include "core/application_services.hpp"

#include <memory>
#include <string>

#include "core/ApplicationAudioServices.hpp"
#include "core/SkinAnimationLoader.hpp"
#include "corva/kite/gui/Skin.hpp"

namespace corva::tidewell::core {

namespace {

// Asked at every load, so a skin made again after installing is the one used;
// nothing loads while there is none.
std::shared_ptr<kite::a3d::Animation> load_through_common_skin(const std::string& path, bool no_cache) {
  kite::Skin* skin = kite::properties_skin();
  return skin != nullptr ? skin->get_a3d_animation(path, no_cache) : nullptr;
}

}  // namespace

void install_application_services() {
  set_audio_services(std::make_shared<ApplicationAudioServices>());
  set_animation_loader(std::make_shared<SkinAnimationLoader>(load_through_common_skin));
}

}  // namespace corva::tidewell::core
