#pragma once

#include <string>

namespace corva::tidewell::gui {

// How an automatic player plays: as fast as the game lets it, at a
// person's pace, or at a beginner's, half a person's (PersonPace).
enum class PlayPace { unpaced, person, beginner };

// The pace's name as the configuration holds it ("game/@user_emulator_pace"):
// "unpaced", "person" or "beginner".
const char* name_of(PlayPace pace);
// The pace a name gives; unpaced for any other text.
PlayPace play_pace_named(const std::string& name);
// The automatic player's pace as the configuration sets it.
PlayPace configured_play_pace();

}  // namespace corva::tidewell::gui
