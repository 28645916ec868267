/*
 * Gives a zone's name through a table in the order of the enum's values; the game also reads its
 * results by these names.
 */
#include "gui/controllers/MiniGameZoneClickId.hpp"

#include "corva/enum_names.hpp"

namespace corva::tidewell::gui {

namespace {
constexpr const char* zone_names[] = {"bad", "so-so", "good"};
}

std::string name_of(MiniGameZoneClickId id) {
  return corva::enum_name(zone_names, id, CORVA_HERE, "Attempt to take non-existent minigame zone click name by id: '");
}

}  // namespace corva::tidewell::gui
