#pragma once

#include <string>

namespace corva::tidewell::gui {

// The kinds of mini-game, as the "type" property of a game's base path names them.
enum class MiniGameId : int { zone_click = 0, choose_active = 1, choose_required = 2 };

// "zone-click", "choose-active" or "choose-required"; any other text raises.
MiniGameId minigame_id_type_of(const std::string& name);

}  // namespace corva::tidewell::gui
