#pragma once

// Connects the game data to the application layer, once at start-up after the
// skins exist: its sounds and music go through the sound loader and the music
// functions, its animations through the common skin's animation cache without
// caching. Installing again replaces both.
namespace corva::tidewell::core {

void install_application_services();

}  // namespace corva::tidewell::core
