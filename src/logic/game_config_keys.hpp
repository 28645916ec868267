#pragma once

#include <string>

#include "corva/kite/ConfigValue.hpp"

// The game's own configuration keys (game rules, beaches, levels, saves and
// the tutorial) with their compiled-in defaults, all in the application
// document. They register right after the engine layer's keys
// (corva/kite/config_keys.hpp) and before any static object of default
// priority, in the order given here, so that a missing key receives the
// default given here even where another unit declares the same key.
namespace corva::tidewell::logic::config_keys {

using kite::ConfigValueReadOnly;

// The game's own defaults of keys the engine layer declares too: these
// register before the layer's, so that a configuration file that lacks them
// (missing or damaged) gives the game's update step and screen size.
extern ConfigValueReadOnly<float> app_dt;
extern ConfigValueReadOnly<int> screen_lx;
extern ConfigValueReadOnly<int> screen_ly;

extern ConfigValueReadOnly<std::string> beaches_dir;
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
// The automatic player's pace by name ("unpaced", "person", "beginner"); at
// either pace a person keeps it plays with the seller a person has
// (UserEmulatorController::Pace).
extern ConfigValueReadOnly<std::string> game_user_emulator_pace;
extern ConfigValueReadOnly<std::string> levels_dir;
extern ConfigValueReadOnly<std::string> saves_last_logged_profile;
extern ConfigValueReadOnly<std::string> saves_profiles;
extern ConfigValueReadOnly<std::string> saves_results_manager_path;
extern ConfigValueReadOnly<bool> tutorial_enabled;
extern ConfigValueReadOnly<bool> tutorial_profile_enabled;

}  // namespace corva::tidewell::logic::config_keys
