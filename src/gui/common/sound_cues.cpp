#include "gui/common/sound_cues.hpp"

#include "corva/kite/gui/skin_settings.hpp"
#include "corva/kite/screens/ToolkitHost.hpp"
#include "corva/kite/sound/sound_loader.hpp"

namespace corva::tidewell::gui {

namespace {

const std::string sound_cue_root = "root/game/sounds";

// The skin has no lookup of a path with parameters, so the attribute is read
// as the skin's own path lookup reads it (registering it with the property
// editor) and the parameters are applied to it alone, before the data root
// is put in front. An empty attribute is not handed to the sound loader,
// which would take the data folder for a sound name.
std::string sound_cue_path(const std::string& cue, const TextParams& params = {}) {
  const std::string text = kite::toolkit_properties_skin().value(sound_cue_root + "/" + cue, "path", "");
  return text.empty() ? text : kite::data_root() + apply_text_params(text, params);
}

}  // namespace

std::int32_t play_sound(const std::string& cue, bool looping, bool reload) {
  return play_sound_with_params(cue, {}, looping, reload);
}

std::int32_t play_sound_with_params(const std::string& cue, const TextParams& params, bool looping, bool reload) {
  const std::string path = sound_cue_path(cue, params);
  return path.empty() ? 0 : kite::toolkit_host().play_sound(path, looping, reload);
}

std::int32_t play_sound_set(const std::string& cue, bool looping) {
  const std::string path = sound_cue_path(cue);
  return path.empty() ? 0 : kite::play_random_sound(path, looping);
}

}  // namespace corva::tidewell::gui
