#pragma once

#include <string>

#include "corva/kite/ConfigValue.hpp"

// Every configuration key of the system with its document and compiled-in
// default; code that reads one of these keys can use the object here. They are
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
extern ConfigValueReadOnly<std::string> beaches_dir;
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
extern ConfigValueReadOnly<float> game_additional_gold_money;
extern ConfigValueReadOnly<bool> game_beach_replay_enabled;
extern ConfigValueReadOnly<float> game_cleaning_robot_fake_animation_random_time_max;
extern ConfigValueReadOnly<float> game_cleaning_robot_fake_animation_random_time_min;
extern ConfigValueReadOnly<int> game_cleaning_robot_items_capacity;
extern ConfigValueReadOnly<float> game_cleaning_woman_fake_animation_random_time_max;
extern ConfigValueReadOnly<float> game_cleaning_woman_fake_animation_random_time_min;
extern ConfigValueReadOnly<int> game_cleaning_woman_items_capacity;
extern ConfigValueReadOnly<float> game_customer_fake_animation_random_time_max;
extern ConfigValueReadOnly<float> game_customer_fake_animation_random_time_min;
extern ConfigValueReadOnly<float> game_customer_selection_box_scale;
extern ConfigValueReadOnly<float> game_customer_selection_disabled_alpha;
extern ConfigValueReadOnly<float> game_customers_wave_appearance_time_max;
extern ConfigValueReadOnly<float> game_customers_wave_appearance_time_min;
extern ConfigValueReadOnly<float> game_default_seller_speed;
extern ConfigValueReadOnly<float> game_experience_gold_increment;
extern ConfigValueReadOnly<bool> game_hide_darkness_mask;
extern ConfigValueReadOnly<float> game_hint_recharge_time;
extern ConfigValueReadOnly<float> game_item_disappearing_star_play_time;
extern ConfigValueReadOnly<float> game_item_disappearing_stars_interval;
extern ConfigValueReadOnly<float> game_item_disappearing_stars_max;
extern ConfigValueReadOnly<bool> game_level_requirements_control_enabled;
extern ConfigValueReadOnly<float> game_level_time_k;
extern ConfigValueReadOnly<float> game_minigames_probability;
extern ConfigValueReadOnly<bool> game_need_park_seller;
extern ConfigValueReadOnly<int> game_obstacle_cell_size;
extern ConfigValueReadOnly<float> game_rescuer_fake_animation_random_time_max;
extern ConfigValueReadOnly<float> game_rescuer_fake_animation_random_time_min;
extern ConfigValueReadOnly<int> game_shark_max_n_circles;
extern ConfigValueReadOnly<float> game_shark_one_scare_time;
extern ConfigValueReadOnly<float> game_shark_scare_delay;
extern ConfigValueReadOnly<float> game_sharks_appearance_delay;
extern ConfigValueReadOnly<float> game_sharks_wave_appearance_time_max;
extern ConfigValueReadOnly<float> game_sharks_wave_appearance_time_min;
extern ConfigValueReadOnly<int> game_subject_items_max_image_ly;
extern ConfigValueReadOnly<int> game_tutorial_customer_lounge_n;
extern ConfigValueReadOnly<bool> game_user_emulator_enabled;
extern ConfigValueReadOnly<std::string> levels_dir;
extern ConfigValueReadOnly<int> lighting_spot_software_lighting_color_threshold;
extern ConfigValueReadOnly<float> music_music_fadein_speed;
extern ConfigValueReadOnly<float> music_music_fadeout_speed;
extern UserConfigValueReadOnly<int> music_volume;
extern ConfigValueReadOnly<std::string> path_data_folder;
extern ConfigValueReadOnly<std::string> path_xml_folder;
extern ConfigValueReadOnly<std::string> saves_last_logged_profile;
extern ConfigValueReadOnly<std::string> saves_profiles;
extern ConfigValueReadOnly<std::string> saves_results_manager_path;
extern UserConfigValue<bool> screen_acceleration_3d;
extern UserConfigValueReadOnly<bool> screen_custom_cursors;
extern ConfigValueReadOnly<float> screen_fader_accel;
extern ConfigValueReadOnly<float> screen_fader_speed;
extern UserConfigValueReadOnly<bool> screen_full_screen;
extern ConfigValueReadOnly<int> screen_loading_tick;
extern ConfigValueReadOnly<int> screen_lx;
extern ConfigValueReadOnly<int> screen_ly;
extern ConfigValueReadOnly<bool> screen_show_logo;
extern UserConfigValueReadOnly<int> sound_volume;
extern ConfigValueReadOnly<bool> tutorial_enabled;
extern ConfigValueReadOnly<bool> tutorial_profile_enabled;

}  // namespace corva::kite::config_keys
