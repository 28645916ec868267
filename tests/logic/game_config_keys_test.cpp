/*
 * Checks the defaults that the game's configuration keys leave in the application configuration
 * when the file supplies none. One sync fills the document, after which the test reads it twice:
 * as text, through the table of keys, and as typed values, through the key objects. Every key
 * object works on that one shared document, so a second declaration of the same key sees the same
 * value.
 */
#include "logic/game_config_keys.hpp"

#include <gtest/gtest.h>

#include "corva/kite/ConfigDocument.hpp"
#include "support/TempFolder.hpp"

namespace {

using corva::kite::ConfigDocument;
namespace keys = corva::tidewell::logic::config_keys;

// Another unit's declaration of a game key with a default of its own: the
// game's table registers first, so its default is the one written.
corva::kite::ConfigValueReadOnly<float> rival_level_time_k("game/@level_time_k", 9.0f);

struct Row {
  const char* key;
  const char* text;  // the default as the application file gets it
} const game_keys[] = {
    {"app/@dt", "0.0199999996"},
    {"screen/@lx", "1024"},
    {"screen/@ly", "768"},
    {"beaches/@dir", "Xml/beaches"},
    {"game/@additional_gold_money", "100"},
    {"game/@beach_replay_enabled", "false"},
    {"game/@cleaning_robot_fake_animation_random_time_max", "15"},
    {"game/@cleaning_robot_fake_animation_random_time_min", "3"},
    {"game/@cleaning_robot_items_capacity", "1"},
    {"game/@cleaning_woman_fake_animation_random_time_max", "15"},
    {"game/@cleaning_woman_fake_animation_random_time_min", "3"},
    {"game/@cleaning_woman_items_capacity", "2"},
    {"game/@customer_fake_animation_random_time_max", "15"},
    {"game/@customer_fake_animation_random_time_min", "3"},
    {"game/@customer_selection_box_scale", "1"},
    {"game/@customer_selection_disabled_alpha", "0.5"},
    {"game/@customers_wave_appearance_time_max", "2"},
    {"game/@customers_wave_appearance_time_min", "0.5"},
    {"game/@default_seller_speed", "238"},
    {"game/@experience_gold_increment", "50"},
    {"game/@hide_darkness_mask", "false"},
    {"game/@hint_recharge_time", "2"},
    {"game/@item_disappearing_star_play_time", "1"},
    {"game/@item_disappearing_stars_interval", "1"},
    {"game/@item_disappearing_stars_max", "100"},
    {"game/@level_requirements_control_enabled", "false"},
    {"game/@level_time_k", "0.25"},
    {"game/@minigames_probability", "0.5"},
    {"game/@need_park_seller", "false"},
    {"game/@obstacle_cell_size", "10"},
    {"game/@rescuer_fake_animation_random_time_max", "15"},
    {"game/@rescuer_fake_animation_random_time_min", "3"},
    {"game/@shark_max_n_circles", "4"},
    {"game/@shark_one_scare_time", "1.60000002"},
    {"game/@shark_scare_delay", "1"},
    {"game/@sharks_appearance_delay", "5"},
    {"game/@sharks_wave_appearance_time_max", "2"},
    {"game/@sharks_wave_appearance_time_min", "0.5"},
    {"game/@subject_items_max_image_ly", "40"},
    {"game/@tutorial_customer_lounge_n", "0"},
    {"game/@user_emulator_enabled", "false"},
    {"game/@user_emulator_pace", "unpaced"},
    {"levels/@dir", "data/levels-xml"},
    {"saves/@last_logged_profile", "saves/last_logged_profile.dat"},
    {"saves/@profiles", "saves/profiles.dat"},
    {"saves/@results_manager_path", "saves/results.bin"},
    {"tutorial/@enabled", "true"},
    {"tutorial/@profile_enabled", "true"},
};

// Without a configuration file (or with one that lacks them) every game key
// holds the game's own default, the keys the engine layer declares too
// included.
TEST(GameConfigKeys, EveryGameKeyMissingFromTheFileHoldsTheGamesDefault) {
  // A fresh folder guarantees that no configuration left by another run can supply values.
  test_support::TempFolder folder;
  // The sync has to come before any read below, since it is what puts the defaults into the
  // document.
  corva::kite::sync_application_config(folder.file("config.cfg.xml"));

  const ConfigDocument& document = corva::kite::application_config();
  // No row has the text "missing", so a key absent from the document fails the comparison, and the
  // streamed key tells which row it was.
  for (const Row& row : game_keys) EXPECT_EQ(document.get<std::string>(row.key, "missing"), row.text) << row.key;
  // This compares floats exactly, which works because the nine digits in the document lead back to
  // the same float.
  EXPECT_EQ(keys::app_dt.value(), 0.02f);
  EXPECT_EQ(keys::screen_lx.value(), 1024);
  EXPECT_EQ(keys::screen_ly.value(), 768);
  EXPECT_EQ(keys::game_level_time_k.value(), 0.25f);
  // The rival was declared with 9 but reads 0.25, because the registered default wins over its
  // own.
  EXPECT_EQ(rival_level_time_k.value(), 0.25f);
  EXPECT_EQ(keys::levels_dir.value(), "data/levels-xml");
  EXPECT_TRUE(keys::tutorial_enabled.value());
}

}  // namespace
