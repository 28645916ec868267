/*
 * Owns the two process-wide skins, one for the language and one for the common properties, and
 * hands out plain pointers to them. Creation reads the paths and language from the skin settings,
 * so those must be set first; the init functions create a skin and then load a resource group.
 */
#include <memory>

#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/gui/skin_settings.hpp"

namespace corva::kite {

namespace {

std::unique_ptr<Skin> language_skin;
std::unique_ptr<Skin> common_skin;

}  // namespace

// Null before creation and after destroy_skin(). A kept pointer dangles once the skin is destroyed
// or created anew.
Skin* skin() { return language_skin.get(); }

Skin* properties_skin() { return common_skin.get(); }

void create_skin(Kite::ResourceManager* resource_manager) {
  // The old skin goes first: its caches are released before the new one loads.
  language_skin.reset();
  language_skin = std::make_unique<Skin>(resource_manager, skin_properties_path(), skin_language(),
                                         text_document_path());
}

void create_properties_skin(Kite::ResourceManager* resource_manager) {
  common_skin.reset();
  common_skin = std::make_unique<Skin>(resource_manager, common_properties_path(), skin_language(), std::string(),
                                       true);
}

void init_skin(Kite::ResourceManager* resource_manager, const std::string& group) {
  create_skin(resource_manager);
  language_skin->load_resources(group);
}

void init_properties_skin(Kite::ResourceManager* resource_manager, const std::string& group) {
  create_properties_skin(resource_manager);
  common_skin->load_resources(group);
}

void destroy_skin() { language_skin.reset(); }

void destroy_properties_skin() { common_skin.reset(); }

}  // namespace corva::kite
