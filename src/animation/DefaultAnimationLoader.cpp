/*
 * Gets texture images by name from the application object, and answers null while there is none.
 */
#include "animation/DefaultAnimationLoader.hpp"

#include "engine/KiteAppBase.hpp"
#include "engine/MemoryImage.hpp"

namespace corva::kite::a3d {

std::shared_ptr<Kite::Image> DefaultAnimationLoader::load_image(const std::string& name) {
  if (Kite::gAppBase == nullptr) return nullptr;
  return std::shared_ptr<Kite::Image>(Kite::gAppBase->GetImage(name, true));
}

}  // namespace corva::kite::a3d
