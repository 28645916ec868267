#pragma once

#include <string>

#include "corva/kite/ConfigValue.hpp"

// The configuration keys of the engine layer and the application with their
// document and compiled-in default (the game's own keys live with the game);
// code that reads one of these keys can use the object here. They are
// constructed before the static objects of default priority, so they register
// first: a missing key receives the default given here even where another unit
// declares the same key with a default of its own. The two documents are
// defined beside them, so every program with a configuration value links the
// whole table and writes every missing key at its first start.
namespace corva::kite::config_keys {

extern ConfigValueReadOnly<float> app_dt;
extern ConfigValueReadOnly<bool> app_dt_fixed;
extern ConfigValueReadOnly<int> app_mouse_hover_time;
extern ConfigValueReadOnly<bool> app_save_window_pos;
extern ConfigValueReadOnly<bool> app_survey_mode;
extern ConfigValueReadOnly<bool> app_unfixed_frames;
extern ConfigValueReadOnly<bool> app_use_visual_property_holders;
extern ConfigValueReadOnly<bool> debug_allow_seller_free_movement;
extern ConfigValueReadOnly<int> debug_break_on_alloc_n;
extern ConfigValueReadOnly<bool> debug_can_edit_text;
extern ConfigValueReadOnly<bool> debug_create_path_in_language_xml;
extern ConfigValueReadOnly<bool> debug_draw_obj_selector_bounds;
extern ConfigValueReadOnly<bool> debug_draw_tutorial_restricted_input_box;
extern ConfigValueReadOnly<bool> debug_pause_on_lost_focus;
extern ConfigValueReadOnly<bool> debug_shark_debug_enabled;
extern ConfigValueReadOnly<bool> debug_shark_scare_state_renderer_enabled;
extern ConfigValueReadOnly<bool> debug_story_preview_mode;
extern ConfigValueReadOnly<bool> debug_threads_enabled;
extern ConfigValueReadOnly<bool> debug_tunning_mode_enabled;
extern ConfigValueReadOnly<int> default_profile_settings_money;
extern ConfigValueReadOnly<int> lighting_spot_software_lighting_color_threshold;
extern ConfigValueReadOnly<float> music_music_fadein_speed;
extern ConfigValueReadOnly<float> music_music_fadeout_speed;
extern UserConfigValueReadOnly<int> music_volume;
extern ConfigValueReadOnly<std::string> path_data_folder;
extern ConfigValueReadOnly<std::string> path_xml_folder;
extern UserConfigValue<bool> screen_acceleration_3d;
extern UserConfigValueReadOnly<bool> screen_custom_cursors;
extern UserConfigValueReadOnly<std::string> screen_present;
extern ConfigValueReadOnly<float> screen_fader_accel;
extern ConfigValueReadOnly<float> screen_fader_speed;
extern UserConfigValueReadOnly<bool> screen_full_screen;
extern ConfigValueReadOnly<int> screen_loading_tick;
extern ConfigValueReadOnly<int> screen_lx;
extern ConfigValueReadOnly<int> screen_ly;
extern ConfigValueReadOnly<bool> screen_show_logo;
extern UserConfigValueReadOnly<int> sound_volume;

}  // namespace corva::kite::config_keys
