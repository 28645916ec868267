/*
 * Reads a level's common settings from a property node into plain fields and answers them through
 * getters. The constructor only stores where to read; load ties most fields to their properties
 * through updaters and then loads the nested finish settings. Until load has run, the getters
 * answer the initial values in Impl. The property holder outlives load, so a getter may answer
 * differently after a property edit, while the list of required buildings changes only with
 * another load.
 */
#include "core/LevelCommonSettings.hpp"

#include <algorithm>
#include <vector>

#include "core/LevelFinishSettings.hpp"
#include "core/id_list.hpp"
#include "corva/kite/KitePropertyHolder.hpp"
#include "corva/kite/properties/ValueUpdater.hpp"
#include "logic/game_config_keys.hpp"

namespace corva::tidewell::core {

using properties::make_value_updater;

struct LevelCommonSettings::Impl {
  // The parameters hide the members of the same name here, so the path for the finish settings is
  // built from the argument and does not depend on the order of the members. A node "a/b" gives
  // "a/b/post-actions".
  Impl(const std::string& node_path, const std::string& manager_id)
      : manager_id(manager_id), node_path(node_path), finish_settings(node_path + "/post-actions", manager_id) {}

  std::string manager_id;
  std::string node_path;
  float gold_time = 0;
  int gold_money = 0;
  std::string start_level_story;
  std::string finish_level_story;
  bool level_story_top_animation_enabled = false;
  std::vector<std::string> required_buildings;
  LevelFinishSettings finish_settings;
  int force_set_player_money = 0;
  bool click_chain_enabled = true;
  // Kept so that edits in the property editor keep reaching the fields; it
  // goes first, with its updaters.
  std::unique_ptr<kite::KitePropertyHolder> holder;
};

LevelCommonSettings::LevelCommonSettings(const std::string& node_path, const std::string& manager_id)
    : impl(std::make_unique<Impl>(node_path, manager_id)) {}

// Defaulted here and not in the header, because unique_ptr can destroy Impl only where its
// definition is known.
LevelCommonSettings::~LevelCommonSettings() = default;

bool LevelCommonSettings::load() {
  // The updaters keep raw pointers to the fields of Impl. These stay valid because Impl sits on
  // the heap and the class cannot be copied.
  auto holder = std::make_unique<kite::KitePropertyHolder>(impl->node_path, impl->manager_id);
  holder->value_text("start_level_story", "", make_value_updater(&impl->start_level_story));
  holder->value_text("finish_level_story", "", make_value_updater(&impl->finish_level_story));
  // The fallback is true while the field starts as false, so the answer before load differs from
  // that for a loaded node without the property.
  holder->get_bool("level_story_top_animation_enabled", true,
                   make_value_updater(&impl->level_story_top_animation_enabled));
  holder->get_float("gold_time", 0.0f, make_value_updater(&impl->gold_time));
  holder->get_int("gold_money", 0, make_value_updater(&impl->gold_money));
  holder->get_int("force_set_player_money", 0, make_value_updater(&impl->force_set_player_money));
  holder->get_bool("click_chain_enabled", true, make_value_updater(&impl->click_chain_enabled));
  // Taken as a plain value without an updater, since the text must first be split into ids.
  impl->required_buildings = split_id_list(holder->value_text("required_buildings", ""));
  // The previous holder is dropped only now, after the new one has read every property of this
  // node.
  impl->holder = std::move(holder);
  return impl->finish_settings.load();
}

float LevelCommonSettings::gold_time() const { return impl->gold_time; }
int LevelCommonSettings::gold_money() const { return impl->gold_money; }
int LevelCommonSettings::force_set_player_money() const { return impl->force_set_player_money; }

float LevelCommonSettings::level_time() const {
  const float gold_time = impl->gold_time;
  // With a gold time of 100 and a share of 0.5 the limit is 150; a gold time of 0 gives 0 whatever
  // the share. The share is read at each call, so nothing here is cached.
  return gold_time + gold_time * logic::config_keys::game_level_time_k.value();
}

const std::string& LevelCommonSettings::start_level_story() const { return impl->start_level_story; }
const std::string& LevelCommonSettings::finish_level_story() const { return impl->finish_level_story; }
bool LevelCommonSettings::level_story_top_animation_enabled() const {
  return impl->level_story_top_animation_enabled;
}
bool LevelCommonSettings::click_chain_enabled() const { return impl->click_chain_enabled; }

unsigned LevelCommonSettings::required_buildings_size() const {
  return static_cast<unsigned>(impl->required_buildings.size());
}

// The caller's array needs room for the smaller of n and the size. With 3 ids and n of 5, three
// are copied and the last two elements stay as they were.
unsigned LevelCommonSettings::required_buildings(std::string* ids, unsigned n) const {
  const unsigned count = std::min(n, required_buildings_size());
  std::copy_n(impl->required_buildings.begin(), count, ids);
  return count;
}

const LevelFinishSettings& LevelCommonSettings::finish_settings() const { return impl->finish_settings; }

}  // namespace corva::tidewell::core
