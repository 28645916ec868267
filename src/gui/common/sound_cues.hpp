#pragma once

#include <cstdint>
#include <string>

#include "gui/common/text_params.hpp"

namespace corva::tidewell::gui {

// Sound cues: the common skin's node "root/game/sounds/" + cue names the
// file ("path" attribute, under the data root). A cue without a file plays
// nothing. Handles name one playing instance; 0 when nothing plays.

// Loads the sound on first use, or again when reload is set.
std::int32_t play_sound(const std::string& cue, bool looping = false, bool reload = false);
std::int32_t play_sound_with_params(const std::string& cue, const TextParams& params, bool looping = false,
                                    bool reload = false);
// One of the numbered variants of the cue's file (path_0, path_1, ...) at
// random, or the file itself when it has none; reloaded each time.
std::int32_t play_sound_set(const std::string& cue, bool looping = false);

}  // namespace corva::tidewell::gui
