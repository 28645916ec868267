#pragma once

namespace corva::tidewell::gui {

// How an automatic player plays: as fast as the game lets it, or at a
// person's pace (PersonPace).
enum class PlayPace { unpaced, person };

}  // namespace corva::tidewell::gui
