/*
 * Converts a mini-game's configured name to its id through a table whose order must match the
 * enum's values.
 */
#include "gui/controllers/MiniGameId.hpp"

#include "corva/enum_names.hpp"

namespace corva::tidewell::gui {

namespace {
constexpr const char* minigame_names[] = {"zone-click", "choose-active", "choose-required"};
}

MiniGameId minigame_id_type_of(const std::string& name) {
  return corva::enum_value<MiniGameId>(minigame_names, name, CORVA_HERE,
                                       "Attempt to take non-existent minigame id by name: '");
}

}  // namespace corva::tidewell::gui
