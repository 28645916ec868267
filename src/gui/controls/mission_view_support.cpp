/*
 * Helpers for mission views: one asks the common property manager whether a group exists, the
 * other turns a path template from the common skin into a loaded picture.
 */
#include "gui/controls/mission_view_support.hpp"

#include "corva/kite/KitePropertyManager.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/gui/skin_settings.hpp"
#include "engine/MemoryImage.hpp"
#include "gui/common/text_params.hpp"

namespace corva::tidewell::gui {

bool has_common_properties(const std::string& group) {
  const kite::KitePropertyManager* manager = kite::property_manager_by_id(kite::common_property_manager_id);
  return manager != nullptr && manager->find_properties(group) != nullptr;
}

std::shared_ptr<Kite::MemoryImage> task_icon(const std::string& icon_path, const std::string& parameter,
                                             const std::string& value) {
  kite::Skin* skin = kite::properties_skin();
  TextParams params;
  // The parameter's value goes into the path before loading, so one skin node can serve a whole
  // family of pictures.
  set_text_param(params, parameter, value);
  // Read as the skin's own path lookup reads it, so the editor lists it.
  const std::string path = skin->value(icon_path, "path", "");
  // Without this return, a missing path would ask the skin for the bare data folder as an image.
  if (path.empty()) return nullptr;
  return skin->get_image(kite::data_root() + apply_text_params(path, params));
}

}  // namespace corva::tidewell::gui
