/*
 * Defines the two configuration documents and the table of keys that goes with them, each key with
 * its path and its default. Construction order is what matters here: the keys carry init_priority
 * 1000, so they are built before ordinary static objects, while a document is built by the first
 * call that asks for it. An entry must have the same type as its extern declaration in the header.
 */
#include "corva/kite/config_keys.hpp"

#include "corva/kite/ConfigDocument.hpp"

namespace corva::kite {

// The documents live here, beside the table, so that every program that
// declares a configuration value also gets every key of the table.
ConfigDocument& application_config() {
  // A function-local static is complete whenever a caller gets it, so code that runs during static
  // initialisation can use the document whatever the order of the source files.
  static ConfigDocument document;
  return document;
}

// A separate document, made on first use in the same way; nothing is shared with the
// application's.
ConfigDocument& user_config() {
  static ConfigDocument document;
  return document;
}

namespace config_keys {

// GCC runs initialisers of a lower priority before those of the default one.
#define CORVA_CONFIG_KEY __attribute__((init_priority(1000)))

// A program may declare this key and the screen size first with defaults of
// its own (the game does: 20 ms, 1024 x 768).
CORVA_CONFIG_KEY ConfigValueReadOnly<float> app_dt("app/@dt", 0.032f);
CORVA_CONFIG_KEY ConfigValueReadOnly<bool> app_dt_fixed("app/@dt_fixed", true);
// The window procedure casts this to unsigned for hover tracking, so -1 becomes 0xFFFFFFFF, which
// Win32 defines as HOVER_DEFAULT, the system's own hover time.
CORVA_CONFIG_KEY ConfigValueReadOnly<int> app_mouse_hover_time("app/@mouse_hover_time", -1);
// When on, opening the property window restores the stored window position, and closing it stores
// the position and centres the window. When off, neither happens.
CORVA_CONFIG_KEY ConfigValueReadOnly<bool> app_save_window_pos("app/@save_window_pos", false);
CORVA_CONFIG_KEY ConfigValueReadOnly<bool> app_survey_mode("app/@survey_mode", false);
CORVA_CONFIG_KEY ConfigValueReadOnly<bool> app_unfixed_frames("app/@unfixed_frames", false);
CORVA_CONFIG_KEY ConfigValueReadOnly<bool> app_use_visual_property_holders("app/@use_visual_property_holders", false);
CORVA_CONFIG_KEY ConfigValueReadOnly<bool> debug_allow_seller_free_movement("debug/@allow_seller_free_movement", false);
CORVA_CONFIG_KEY ConfigValueReadOnly<int> debug_break_on_alloc_n("debug/@break_on_alloc_n", 0);
CORVA_CONFIG_KEY ConfigValueReadOnly<bool> debug_can_edit_text("debug/@can_edit_text", false);
CORVA_CONFIG_KEY ConfigValueReadOnly<bool> debug_create_path_in_language_xml("debug/@create_path_in_language_xml",
                                                                             false);
CORVA_CONFIG_KEY ConfigValueReadOnly<bool> debug_draw_obj_selector_bounds("debug/@draw_obj_selector_bounds", false);
CORVA_CONFIG_KEY ConfigValueReadOnly<bool> debug_draw_tutorial_restricted_input_box(
    "debug/@draw_tutorial_restricted_input_box", false);
// This key and debug_threads_enabled are the debug switches that default to true; the others stay
// off unless configured.
CORVA_CONFIG_KEY ConfigValueReadOnly<bool> debug_pause_on_lost_focus("debug/@pause_on_lost_focus", true);
CORVA_CONFIG_KEY ConfigValueReadOnly<bool> debug_shark_debug_enabled("debug/@shark_debug_enabled", false);
CORVA_CONFIG_KEY ConfigValueReadOnly<bool> debug_shark_scare_state_renderer_enabled(
    "debug/@shark_scare_state_renderer_enabled", false);
CORVA_CONFIG_KEY ConfigValueReadOnly<bool> debug_story_preview_mode("debug/@story_preview_mode", false);
CORVA_CONFIG_KEY ConfigValueReadOnly<bool> debug_threads_enabled("debug/@threads_enabled", true);
CORVA_CONFIG_KEY ConfigValueReadOnly<bool> debug_tunning_mode_enabled("debug/@tunning_mode_enabled", false);
CORVA_CONFIG_KEY ConfigValueReadOnly<int> default_profile_settings_money("default_profile_settings/@money", 0);
// The section keeps its capitals, unlike the others in the table. The text, not the object's name,
// is what identifies the key.
CORVA_CONFIG_KEY ConfigValueReadOnly<int> lighting_spot_software_lighting_color_threshold(
    "LightingSpot/@software_lighting_color_threshold", 30);
CORVA_CONFIG_KEY ConfigValueReadOnly<float> music_music_fadein_speed("music/@music_fadein_speed", 0.006f);
CORVA_CONFIG_KEY ConfigValueReadOnly<float> music_music_fadeout_speed("music/@music_fadeout_speed", 0.006f);
// Volumes are percentages.
CORVA_CONFIG_KEY UserConfigValueReadOnly<int> music_volume("music/@volume", 30, 0, 100);
// resource_local_path compares lower-cased text, so a path starting with this default is still
// recognised despite the capital D.
CORVA_CONFIG_KEY ConfigValueReadOnly<std::string> path_data_folder("path/@data_folder", "Data");
CORVA_CONFIG_KEY ConfigValueReadOnly<std::string> path_xml_folder("path/@xml_folder", "xml");
// The one entry of the table whose type is not a ReadOnly one.
CORVA_CONFIG_KEY UserConfigValue<bool> screen_acceleration_3d("screen/@acceleration_3d", true);
CORVA_CONFIG_KEY UserConfigValueReadOnly<bool> screen_custom_cursors("screen/@custom_cursors", false);
CORVA_CONFIG_KEY ConfigValueReadOnly<float> screen_fader_accel("screen/@fader_accel", 2.0f);
CORVA_CONFIG_KEY ConfigValueReadOnly<float> screen_fader_speed("screen/@fader_speed", 5.0f);
CORVA_CONFIG_KEY UserConfigValueReadOnly<bool> screen_full_screen("screen/@full_screen", true);
// How frames reach the window: "auto" (the cheaper path on this machine),
// "window_surface" or "renderer".
CORVA_CONFIG_KEY UserConfigValueReadOnly<std::string> screen_present("screen/@present", "auto");
CORVA_CONFIG_KEY ConfigValueReadOnly<int> screen_loading_tick("screen/@loading_tick", 0);
// Width and height are separate keys, so setting just one leaves the other at its default: lx at
// 1024 alone gives 1024 x 600 with the defaults here.
CORVA_CONFIG_KEY ConfigValueReadOnly<int> screen_lx("screen/@lx", 800);
CORVA_CONFIG_KEY ConfigValueReadOnly<int> screen_ly("screen/@ly", 600);
CORVA_CONFIG_KEY ConfigValueReadOnly<bool> screen_show_logo("screen/@show_logo", true);
// After the key come the default and then the lowest and highest value, so sound starts at full
// volume while music starts at 30.
CORVA_CONFIG_KEY UserConfigValueReadOnly<int> sound_volume("sound/@volume", 100, 0, 100);

}  // namespace config_keys
}  // namespace corva::kite
