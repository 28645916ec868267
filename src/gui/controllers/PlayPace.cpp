/*
 * Turns paces into their configuration names and back, with unpaced as the fallback in both
 * directions.
 */
#include "gui/controllers/PlayPace.hpp"

#include "logic/game_config_keys.hpp"

namespace corva::tidewell::gui {

const char* name_of(PlayPace pace) {
  switch (pace) {
    case PlayPace::person:
      return "person";
    case PlayPace::beginner:
      return "beginner";
    case PlayPace::unpaced:
      break;
  }
  return "unpaced";
}

PlayPace play_pace_named(const std::string& name) {
  // unpaced needs no entry because the fallback gives it. A new pace has to be listed here, or its
  // name reads as unpaced.
  for (const PlayPace pace : {PlayPace::person, PlayPace::beginner})
    if (name == name_of(pace)) return pace;
  return PlayPace::unpaced;
}

PlayPace configured_play_pace() { return play_pace_named(logic::config_keys::game_user_emulator_pace.value()); }

}  // namespace corva::tidewell::gui
