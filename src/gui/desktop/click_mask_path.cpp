/*
 * Derives the mask's file name by cutting off the extension, adding "-mask" and then putting the
 * same extension back.
 */
#include "gui/desktop/click_mask_path.hpp"

#include "corva/paths.hpp"

namespace corva::tidewell::gui {

std::string click_mask_path(std::string_view animation_path) {
  const std::string_view extension = split_path(animation_path).extension;
  std::string mask(animation_path.substr(0, animation_path.size() - extension.size()));
  mask += "-mask";
  mask += extension;
  return mask;
}

}  // namespace corva::tidewell::gui
