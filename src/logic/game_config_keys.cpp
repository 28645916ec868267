/*
 * Defines the configuration values that the header declares extern, each tying a key path to a
 * type and a compiled-in default. Construction registers them, so the order of construction
 * matters: two priorities place them around the engine layer's keys, and within one priority the
 * objects of this unit are constructed in the order of their lines. A new key needs a definition
 * here, with one of the two macros, and an extern declaration of the same type in the header.
 */
#include "logic/game_config_keys.hpp"

namespace corva::tidewell::logic::config_keys {

// GCC runs initialisers of a lower priority first: the engine layer's keys
// have 1000; the game's defaults of the layer's keys come before them, the
// game's own keys after them.
#define GAME_DEFAULT_OF_LAYER_KEY __attribute__((init_priority(999)))
// GCC gives static objects without the attribute the last priority, 65535, so 1001 puts these keys
// right after the layer's 1000 and still ahead of ordinary statics. The attribute is accepted only
// on namespace-scope objects of class type, which ConfigValueReadOnly is and a plain float would
// not be.
#define GAME_CONFIG_KEY __attribute__((init_priority(1001)))

// These three must keep the 999 macro: with 1001 they would register after the layer's own
// declarations of the same keys, and the layer's defaults would win. A step of 0.02 s makes 50
// updates per second of game time.
GAME_DEFAULT_OF_LAYER_KEY ConfigValueReadOnly<float> app_dt("app/@dt", 0.02f);
// Width and height are separate keys, so a file that gives only one of them is completed by the
// other's default.
GAME_DEFAULT_OF_LAYER_KEY ConfigValueReadOnly<int> screen_lx("screen/@lx", 1024);
GAME_DEFAULT_OF_LAYER_KEY ConfigValueReadOnly<int> screen_ly("screen/@ly", 768);

// From here on the keys are the game's own and register after the layer's.
GAME_CONFIG_KEY ConfigValueReadOnly<std::string> beaches_dir("beaches/@dir", "Xml/beaches");
GAME_CONFIG_KEY ConfigValueReadOnly<float> game_additional_gold_money("game/@additional_gold_money", 100.0f);
GAME_CONFIG_KEY ConfigValueReadOnly<bool> game_beach_replay_enabled("game/@beach_replay_enabled", false);
// The fake animation times come in pairs of maximum and minimum, here 15 and 3, with the same
// defaults for the robot, the cleaning woman, the customer and the rescuer. The two ends are
// independent keys, so whoever changes one must keep the minimum no greater than the maximum.
GAME_CONFIG_KEY ConfigValueReadOnly<float> game_cleaning_robot_fake_animation_random_time_max(
    "game/@cleaning_robot_fake_animation_random_time_max", 15.0f);
GAME_CONFIG_KEY ConfigValueReadOnly<float> game_cleaning_robot_fake_animation_random_time_min(
    "game/@cleaning_robot_fake_animation_random_time_min", 3.0f);
// The two cleaners' capacities are whole numbers and differ by default: 1 for the robot, 2 for the
// cleaning woman.
GAME_CONFIG_KEY ConfigValueReadOnly<int> game_cleaning_robot_items_capacity("game/@cleaning_robot_items_capacity", 1);
GAME_CONFIG_KEY ConfigValueReadOnly<float> game_cleaning_woman_fake_animation_random_time_max(
    "game/@cleaning_woman_fake_animation_random_time_max", 15.0f);
GAME_CONFIG_KEY ConfigValueReadOnly<float> game_cleaning_woman_fake_animation_random_time_min(
    "game/@cleaning_woman_fake_animation_random_time_min", 3.0f);
GAME_CONFIG_KEY ConfigValueReadOnly<int> game_cleaning_woman_items_capacity("game/@cleaning_woman_items_capacity", 2);
GAME_CONFIG_KEY ConfigValueReadOnly<float> game_customer_fake_animation_random_time_max(
    "game/@customer_fake_animation_random_time_max", 15.0f);
GAME_CONFIG_KEY ConfigValueReadOnly<float> game_customer_fake_animation_random_time_min(
    "game/@customer_fake_animation_random_time_min", 3.0f);
GAME_CONFIG_KEY ConfigValueReadOnly<float> game_customer_selection_box_scale("game/@customer_selection_box_scale",
                                                                              1.0f);
GAME_CONFIG_KEY ConfigValueReadOnly<float> game_customer_selection_disabled_alpha(
    "game/@customer_selection_disabled_alpha", 0.5f);
// Another pair of maximum and minimum, 2.0 and 0.5. The sharks have keys of their own further down
// with equal defaults, so changing one pair leaves the other as it is.
GAME_CONFIG_KEY ConfigValueReadOnly<float> game_customers_wave_appearance_time_max(
    "game/@customers_wave_appearance_time_max", 2.0f);
GAME_CONFIG_KEY ConfigValueReadOnly<float> game_customers_wave_appearance_time_min(
    "game/@customers_wave_appearance_time_min", 0.5f);
GAME_CONFIG_KEY ConfigValueReadOnly<float> game_default_seller_speed("game/@default_seller_speed", 238.0f);
GAME_CONFIG_KEY ConfigValueReadOnly<float> game_experience_gold_increment("game/@experience_gold_increment", 50.0f);
GAME_CONFIG_KEY ConfigValueReadOnly<bool> game_hide_darkness_mask("game/@hide_darkness_mask", false);
GAME_CONFIG_KEY ConfigValueReadOnly<float> game_hint_recharge_time("game/@hint_recharge_time", 2.0f);
GAME_CONFIG_KEY ConfigValueReadOnly<float> game_item_disappearing_star_play_time(
    "game/@item_disappearing_star_play_time", 1.0f);
GAME_CONFIG_KEY ConfigValueReadOnly<float> game_item_disappearing_stars_interval(
    "game/@item_disappearing_stars_interval", 1.0f);
GAME_CONFIG_KEY ConfigValueReadOnly<float> game_item_disappearing_stars_max("game/@item_disappearing_stars_max",
                                                                             100.0f);
GAME_CONFIG_KEY ConfigValueReadOnly<bool> game_level_requirements_control_enabled(
    "game/@level_requirements_control_enabled", false);
GAME_CONFIG_KEY ConfigValueReadOnly<float> game_level_time_k("game/@level_time_k", 0.25f);
GAME_CONFIG_KEY ConfigValueReadOnly<float> game_minigames_probability("game/@minigames_probability", 0.5f);
GAME_CONFIG_KEY ConfigValueReadOnly<bool> game_need_park_seller("game/@need_park_seller", false);
GAME_CONFIG_KEY ConfigValueReadOnly<int> game_obstacle_cell_size("game/@obstacle_cell_size", 10);
GAME_CONFIG_KEY ConfigValueReadOnly<float> game_rescuer_fake_animation_random_time_max(
    "game/@rescuer_fake_animation_random_time_max", 15.0f);
GAME_CONFIG_KEY ConfigValueReadOnly<float> game_rescuer_fake_animation_random_time_min(
    "game/@rescuer_fake_animation_random_time_min", 3.0f);
GAME_CONFIG_KEY ConfigValueReadOnly<int> game_shark_max_n_circles("game/@shark_max_n_circles", 4);
GAME_CONFIG_KEY ConfigValueReadOnly<float> game_shark_one_scare_time("game/@shark_one_scare_time", 1.6f);
GAME_CONFIG_KEY ConfigValueReadOnly<float> game_shark_scare_delay("game/@shark_scare_delay", 1.0f);
GAME_CONFIG_KEY ConfigValueReadOnly<float> game_sharks_appearance_delay("game/@sharks_appearance_delay", 5.0f);
GAME_CONFIG_KEY ConfigValueReadOnly<float> game_sharks_wave_appearance_time_max(
    "game/@sharks_wave_appearance_time_max", 2.0f);
GAME_CONFIG_KEY ConfigValueReadOnly<float> game_sharks_wave_appearance_time_min(
    "game/@sharks_wave_appearance_time_min", 0.5f);
GAME_CONFIG_KEY ConfigValueReadOnly<int> game_subject_items_max_image_ly("game/@subject_items_max_image_ly", 40);
GAME_CONFIG_KEY ConfigValueReadOnly<int> game_tutorial_customer_lounge_n("game/@tutorial_customer_lounge_n", 0);
// Off by default; AutomaticPlayRun::enable_automatic_player writes this key and the next by their
// path strings and then syncs both objects, so a path renamed here must be renamed there too.
GAME_CONFIG_KEY ConfigValueReadOnly<bool> game_user_emulator_enabled("game/@user_emulator_enabled", false);
// The pace is stored as a name, so the default has to stay one of the names listed in the header.
GAME_CONFIG_KEY ConfigValueReadOnly<std::string> game_user_emulator_pace("game/@user_emulator_pace", "unpaced");
// This default and the save paths below are relative, with forward slashes.
GAME_CONFIG_KEY ConfigValueReadOnly<std::string> levels_dir("levels/@dir", "data/levels-xml");
GAME_CONFIG_KEY ConfigValueReadOnly<std::string> saves_last_logged_profile("saves/@last_logged_profile",
                                                                            "saves/last_logged_profile.dat");
GAME_CONFIG_KEY ConfigValueReadOnly<std::string> saves_profiles("saves/@profiles", "saves/profiles.dat");
GAME_CONFIG_KEY ConfigValueReadOnly<std::string> saves_results_manager_path("saves/@results_manager_path",
                                                                             "saves/results.bin");
// Two separate switches, both on by default; a configuration file can turn off either one alone.
GAME_CONFIG_KEY ConfigValueReadOnly<bool> tutorial_enabled("tutorial/@enabled", true);
GAME_CONFIG_KEY ConfigValueReadOnly<bool> tutorial_profile_enabled("tutorial/@profile_enabled", true);

}  // namespace corva::tidewell::logic::config_keys
