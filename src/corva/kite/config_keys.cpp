#include "corva/kite/config_keys.hpp"

#include "corva/kite/ConfigDocument.hpp"

namespace corva::kite {

// The documents live here, beside the table, so that every program that
// declares a configuration value also gets every key of the table.
ConfigDocument& application_config() {
  static ConfigDocument document;
  return document;
}

ConfigDocument& user_config() {
  static ConfigDocument document;
  return document;
}

namespace config_keys {

// GCC runs initialisers of a lower priority before those of the default one.
#define CORVA_CONFIG_KEY __attribute__((init_priority(1000)))

CORVA_CONFIG_KEY ConfigValueReadOnly<float> app_dt("app/@dt", 0.02f);
CORVA_CONFIG_KEY ConfigValueReadOnly<bool> app_dt_fixed("app/@dt_fixed", true);
CORVA_CONFIG_KEY ConfigValueReadOnly<int> app_mouse_hover_time("app/@mouse_hover_time", -1);
CORVA_CONFIG_KEY ConfigValueReadOnly<bool> app_save_window_pos("app/@save_window_pos", false);
CORVA_CONFIG_KEY ConfigValueReadOnly<bool> app_survey_mode("app/@survey_mode", false);
CORVA_CONFIG_KEY ConfigValueReadOnly<bool> app_unfixed_frames("app/@unfixed_frames", false);
CORVA_CONFIG_KEY ConfigValueReadOnly<bool> app_use_visual_property_holders("app/@use_visual_property_holders", false);
CORVA_CONFIG_KEY ConfigValueReadOnly<std::string> beaches_dir("beaches/@dir", "Xml/beaches");
CORVA_CONFIG_KEY ConfigValueReadOnly<bool> debug_allow_seller_free_movement("debug/@allow_seller_free_movement", false);
CORVA_CONFIG_KEY ConfigValueReadOnly<int> debug_break_on_alloc_n("debug/@break_on_alloc_n", 0);
CORVA_CONFIG_KEY ConfigValueReadOnly<bool> debug_can_edit_text("debug/@can_edit_text", false);
CORVA_CONFIG_KEY ConfigValueReadOnly<bool> debug_create_path_in_language_xml("debug/@create_path_in_language_xml",
                                                                             false);
CORVA_CONFIG_KEY ConfigValueReadOnly<bool> debug_draw_obj_selector_bounds("debug/@draw_obj_selector_bounds", false);
CORVA_CONFIG_KEY ConfigValueReadOnly<bool> debug_draw_tutorial_restricted_input_box(
    "debug/@draw_tutorial_restricted_input_box", false);
CORVA_CONFIG_KEY ConfigValueReadOnly<bool> debug_pause_on_lost_focus("debug/@pause_on_lost_focus", true);
CORVA_CONFIG_KEY ConfigValueReadOnly<bool> debug_shark_debug_enabled("debug/@shark_debug_enabled", false);
CORVA_CONFIG_KEY ConfigValueReadOnly<bool> debug_shark_scare_state_renderer_enabled(
    "debug/@shark_scare_state_renderer_enabled", false);
CORVA_CONFIG_KEY ConfigValueReadOnly<bool> debug_story_preview_mode("debug/@story_preview_mode", false);
CORVA_CONFIG_KEY ConfigValueReadOnly<bool> debug_threads_enabled("debug/@threads_enabled", true);
CORVA_CONFIG_KEY ConfigValueReadOnly<bool> debug_tunning_mode_enabled("debug/@tunning_mode_enabled", false);
CORVA_CONFIG_KEY ConfigValueReadOnly<int> default_profile_settings_money("default_profile_settings/@money", 0);
CORVA_CONFIG_KEY ConfigValueReadOnly<float> game_additional_gold_money("game/@additional_gold_money", 100.0f);
CORVA_CONFIG_KEY ConfigValueReadOnly<bool> game_beach_replay_enabled("game/@beach_replay_enabled", false);
CORVA_CONFIG_KEY ConfigValueReadOnly<float> game_cleaning_robot_fake_animation_random_time_max(
    "game/@cleaning_robot_fake_animation_random_time_max", 15.0f);
CORVA_CONFIG_KEY ConfigValueReadOnly<float> game_cleaning_robot_fake_animation_random_time_min(
    "game/@cleaning_robot_fake_animation_random_time_min", 3.0f);
CORVA_CONFIG_KEY ConfigValueReadOnly<int> game_cleaning_robot_items_capacity("game/@cleaning_robot_items_capacity", 1);
CORVA_CONFIG_KEY ConfigValueReadOnly<float> game_cleaning_woman_fake_animation_random_time_max(
    "game/@cleaning_woman_fake_animation_random_time_max", 15.0f);
CORVA_CONFIG_KEY ConfigValueReadOnly<float> game_cleaning_woman_fake_animation_random_time_min(
    "game/@cleaning_woman_fake_animation_random_time_min", 3.0f);
CORVA_CONFIG_KEY ConfigValueReadOnly<int> game_cleaning_woman_items_capacity("game/@cleaning_woman_items_capacity", 2);
CORVA_CONFIG_KEY ConfigValueReadOnly<float> game_customer_fake_animation_random_time_max(
    "game/@customer_fake_animation_random_time_max", 15.0f);
CORVA_CONFIG_KEY ConfigValueReadOnly<float> game_customer_fake_animation_random_time_min(
    "game/@customer_fake_animation_random_time_min", 3.0f);
CORVA_CONFIG_KEY ConfigValueReadOnly<float> game_customer_selection_box_scale("game/@customer_selection_box_scale",
                                                                              1.0f);
CORVA_CONFIG_KEY ConfigValueReadOnly<float> game_customer_selection_disabled_alpha(
    "game/@customer_selection_disabled_alpha", 0.5f);
CORVA_CONFIG_KEY ConfigValueReadOnly<float> game_customers_wave_appearance_time_max(
    "game/@customers_wave_appearance_time_max", 2.0f);
CORVA_CONFIG_KEY ConfigValueReadOnly<float> game_customers_wave_appearance_time_min(
    "game/@customers_wave_appearance_time_min", 0.5f);
CORVA_CONFIG_KEY ConfigValueReadOnly<float> game_default_seller_speed("game/@default_seller_speed", 238.0f);
CORVA_CONFIG_KEY ConfigValueReadOnly<float> game_experience_gold_increment("game/@experience_gold_increment", 50.0f);
CORVA_CONFIG_KEY ConfigValueReadOnly<bool> game_hide_darkness_mask("game/@hide_darkness_mask", false);
CORVA_CONFIG_KEY ConfigValueReadOnly<float> game_hint_recharge_time("game/@hint_recharge_time", 2.0f);
CORVA_CONFIG_KEY ConfigValueReadOnly<float> game_item_disappearing_star_play_time(
    "game/@item_disappearing_star_play_time", 1.0f);
CORVA_CONFIG_KEY ConfigValueReadOnly<float> game_item_disappearing_stars_interval(
    "game/@item_disappearing_stars_interval", 1.0f);
CORVA_CONFIG_KEY ConfigValueReadOnly<float> game_item_disappearing_stars_max("game/@item_disappearing_stars_max",
                                                                             100.0f);
CORVA_CONFIG_KEY ConfigValueReadOnly<bool> game_level_requirements_control_enabled(
    "game/@level_requirements_control_enabled", false);
CORVA_CONFIG_KEY ConfigValueReadOnly<float> game_level_time_k("game/@level_time_k", 0.25f);
CORVA_CONFIG_KEY ConfigValueReadOnly<float> game_minigames_probability("game/@minigames_probability", 0.5f);
CORVA_CONFIG_KEY ConfigValueReadOnly<bool> game_need_park_seller("game/@need_park_seller", false);
CORVA_CONFIG_KEY ConfigValueReadOnly<int> game_obstacle_cell_size("game/@obstacle_cell_size", 10);
CORVA_CONFIG_KEY ConfigValueReadOnly<float> game_rescuer_fake_animation_random_time_max(
    "game/@rescuer_fake_animation_random_time_max", 15.0f);
CORVA_CONFIG_KEY ConfigValueReadOnly<float> game_rescuer_fake_animation_random_time_min(
    "game/@rescuer_fake_animation_random_time_min", 3.0f);
CORVA_CONFIG_KEY ConfigValueReadOnly<int> game_shark_max_n_circles("game/@shark_max_n_circles", 4);
CORVA_CONFIG_KEY ConfigValueReadOnly<float> game_shark_one_scare_time("game/@shark_one_scare_time", 1.6f);
CORVA_CONFIG_KEY ConfigValueReadOnly<float> game_shark_scare_delay("game/@shark_scare_delay", 1.0f);
CORVA_CONFIG_KEY ConfigValueReadOnly<float> game_sharks_appearance_delay("game/@sharks_appearance_delay", 5.0f);
CORVA_CONFIG_KEY ConfigValueReadOnly<float> game_sharks_wave_appearance_time_max(
    "game/@sharks_wave_appearance_time_max", 2.0f);
CORVA_CONFIG_KEY ConfigValueReadOnly<float> game_sharks_wave_appearance_time_min(
    "game/@sharks_wave_appearance_time_min", 0.5f);
CORVA_CONFIG_KEY ConfigValueReadOnly<int> game_subject_items_max_image_ly("game/@subject_items_max_image_ly", 40);
CORVA_CONFIG_KEY ConfigValueReadOnly<int> game_tutorial_customer_lounge_n("game/@tutorial_customer_lounge_n", 0);
CORVA_CONFIG_KEY ConfigValueReadOnly<bool> game_user_emulator_enabled("game/@user_emulator_enabled", false);
CORVA_CONFIG_KEY ConfigValueReadOnly<std::string> levels_dir("levels/@dir", "data/levels-xml");
CORVA_CONFIG_KEY ConfigValueReadOnly<int> lighting_spot_software_lighting_color_threshold(
    "LightingSpot/@software_lighting_color_threshold", 30);
CORVA_CONFIG_KEY ConfigValueReadOnly<float> music_music_fadein_speed("music/@music_fadein_speed", 0.006f);
CORVA_CONFIG_KEY ConfigValueReadOnly<float> music_music_fadeout_speed("music/@music_fadeout_speed", 0.006f);
CORVA_CONFIG_KEY UserConfigValueReadOnly<int> music_volume("music/@volume", 30);
CORVA_CONFIG_KEY ConfigValueReadOnly<std::string> path_data_folder("path/@data_folder", "Data");
CORVA_CONFIG_KEY ConfigValueReadOnly<std::string> path_xml_folder("path/@xml_folder", "xml");
CORVA_CONFIG_KEY ConfigValueReadOnly<std::string> saves_last_logged_profile("saves/@last_logged_profile",
                                                                            "saves/last_logged_profile.dat");
CORVA_CONFIG_KEY ConfigValueReadOnly<std::string> saves_profiles("saves/@profiles", "saves/profiles.dat");
CORVA_CONFIG_KEY ConfigValueReadOnly<std::string> saves_results_manager_path("saves/@results_manager_path",
                                                                             "saves/results.bin");
CORVA_CONFIG_KEY UserConfigValue<bool> screen_acceleration_3d("screen/@acceleration_3d", true);
CORVA_CONFIG_KEY UserConfigValueReadOnly<bool> screen_custom_cursors("screen/@custom_cursors", false);
CORVA_CONFIG_KEY ConfigValueReadOnly<float> screen_fader_accel("screen/@fader_accel", 2.0f);
CORVA_CONFIG_KEY ConfigValueReadOnly<float> screen_fader_speed("screen/@fader_speed", 5.0f);
CORVA_CONFIG_KEY UserConfigValueReadOnly<bool> screen_full_screen("screen/@full_screen", true);
CORVA_CONFIG_KEY ConfigValueReadOnly<int> screen_loading_tick("screen/@loading_tick", 0);
CORVA_CONFIG_KEY ConfigValueReadOnly<int> screen_lx("screen/@lx", 800);
CORVA_CONFIG_KEY ConfigValueReadOnly<int> screen_ly("screen/@ly", 600);
CORVA_CONFIG_KEY ConfigValueReadOnly<bool> screen_show_logo("screen/@show_logo", true);
CORVA_CONFIG_KEY UserConfigValueReadOnly<int> sound_volume("sound/@volume", 100);
CORVA_CONFIG_KEY ConfigValueReadOnly<bool> tutorial_enabled("tutorial/@enabled", true);
CORVA_CONFIG_KEY ConfigValueReadOnly<bool> tutorial_profile_enabled("tutorial/@profile_enabled", true);

}  // namespace config_keys
}  // namespace corva::kite
