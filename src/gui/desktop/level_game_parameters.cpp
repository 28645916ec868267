/*
 * Gathers the tuning of a normal level into one GameParameters value. level_game_parameters builds
 * a LevelSources, which looks up the level, profile and campaign once, and hands it to helpers
 * that read the level's settings, its property document and the player's upgrades and perks. Mood
 * thresholds come from a path common to all levels. The two functions outside the unnamed
 * namespace turn raw weights into shares and need no session, just a map.
 */
#include "gui/desktop/level_game_parameters.hpp"

#include <memory>
#include <string>
#include <vector>

#include "core/BuildingUpgrade.hpp"
#include "core/BuildingsSettings.hpp"
#include "core/CampaignPlayer.hpp"
#include "core/LevelInfo.hpp"
#include "core/NormalLevelDescriptor.hpp"
#include "core/NormalLevelSettings.hpp"
#include "core/PerkModifiers.hpp"
#include "core/Profile.hpp"
#include "core/Session.hpp"
#include "core/SharkWaves.hpp"
#include "core/TowerUpgradeCustomData.hpp"
#include "core/TutorialPlayer.hpp"
#include "core/level_node_path.hpp"
#include "corva/Exception.hpp"
#include "corva/enum_arithmetics.hpp"
#include "corva/kite/KitePropertyHolder.hpp"
#include "gui/characters/PositionsNavigator.hpp"
#include "gui/desktop/customer_bonus_parameters.hpp"
#include "gui/desktop/current_level.hpp"
#include "logic/CustomerMoodKind.hpp"
#include "logic/CustomerRouter.hpp"

namespace corva::tidewell::gui {

namespace {

const std::string mood_path = "root/game/customers/mood";
const std::string seller_welcome_action = "seller-welcome-complete";

// What the level's code reads of the session, found once.
struct LevelSources {
  explicit LevelSources(core::Session& owner)
      : session(owner),
        beach_id(session.current_beach_id()),
        level_id(session.current_level_id()),
        level(current_normal_level(session)),
        settings(level->settings()),
        profile(session.current_profile()),
        campaign(profile->find_property<core::CampaignPlayer>()) {}

  // The holder of a section of the level's own property document.
  kite::KitePropertyHolder level_holder(const std::string& section) const {
    return kite::KitePropertyHolder(core::level_node_path(beach_id, level_id, section), beach_id + "-" + level_id);
  }

  bool owns(logic::BuildingKind kind) const { return campaign->building_upgrade(beach_id, kind) != -1; }

  // Members are initialised in the order declared here, whatever the constructor's list says. The
  // level lookup uses the session, settings comes from level and campaign from profile, so each
  // must stay below its source.
  core::Session& session;
  const std::string beach_id;
  const std::string level_id;
  const std::shared_ptr<core::NormalLevelDescriptor> level;
  // A reference obtained from level, whose shared pointer keeps the descriptor alive as long as
  // this object.
  const core::NormalLevelSettings& settings;
  const std::shared_ptr<core::Profile> profile;
  const std::shared_ptr<core::CampaignPlayer> campaign;
};

// Gives 0 without a tower on the beach, and also when the tower's upgrade has no custom data of
// the expected type. The perk's result loses its fraction: 3.9 hits become 3.
int shark_damage_hits(const LevelSources& sources) {
  if (!sources.owns(logic::building_tower)) return 0;
  const auto tower = std::dynamic_pointer_cast<core::TowerUpgradeCustomData>(
      sources.session.building_upgrade(sources.beach_id, logic::building_tower).custom_data());
  if (!tower) return 0;
  const float hits = static_cast<float>(tower->shark_damage_hits());
  return static_cast<int>(sources.session.perk_modifiers().shark_damage_hits(hits));
}

float first_wave_delay(const LevelSources& sources) {
  const auto tutorial = sources.profile->find_property<core::TutorialPlayer>();
  const bool welcomed = tutorial && tutorial->is_action_complete(seller_welcome_action);
  // Once the seller's welcome is complete, the level's own delay gives way to a fixed 1.0. A
  // profile without a tutorial property counts as not welcomed and keeps the level's delay.
  return welcomed ? 1.0f : sources.settings.customers_appearance_delay();
}

void set_level_settings(const LevelSources& sources, logic::GameParameters& parameters) {
  const core::NormalLevelSettings& settings = sources.settings;
  const core::PerkModifiers& perks = sources.session.perk_modifiers();
  parameters.customer_idle_time_min = settings.customer_idle_time_min();
  parameters.customer_idle_time_max = settings.customer_idle_time_max();
  parameters.customer_orders_min = static_cast<int>(settings.customer_orders_min());
  parameters.customer_orders_max = static_cast<int>(settings.customer_orders_max());
  parameters.first_wave_delay = first_wave_delay(sources);
  parameters.shark_fear_time = {settings.shark_fear_time().first, settings.shark_fear_time().second};
  // Both bounds go through the perk as floats and are then cut to whole cycles: if the perk turns
  // 5 into 4.5, the result is 4.
  const auto cycles = [&perks](int read) { return static_cast<int>(perks.shark_cycles(static_cast<float>(read))); };
  parameters.shark_scare_cycles = {cycles(settings.shark_scare_cycles().first),
                                   cycles(settings.shark_scare_cycles().second)};
  parameters.shark_speed = settings.shark_speed();
  parameters.shark_bonus_enabled = settings.shark_enabled() ? 1.0f : 0.0f;
  parameters.shark_afraid_n_customers = static_cast<int>(settings.shark_afraid_n_customers());
}

std::map<logic::BuildingKind, float> level_building_probabilities(const LevelSources& sources) {
  std::map<logic::BuildingKind, float> probabilities;
  // Gives each kind an entry, even one of probability 0. This relies on the enum starting at 0 and
  // running without gaps up to building_kind_count.
  for (auto kind = logic::BuildingKind(0); kind != logic::building_kind_count; increment_enum(kind)) {
    probabilities[kind] = sources.level->buildings_settings().building_probability(kind);
  }
  return probabilities;
}

std::map<logic::bonus::BonusKind, float> level_bonus_weights(const LevelSources& sources) {
  auto holder = sources.level_holder("customer-bonuses/probability");
  std::map<logic::bonus::BonusKind, float> weights;
  // Stops before bonus_shark, so customer bonuses must come ahead of it in the enum. A kind
  // missing from the document weighs 0, which bonus_kind_table later leaves out.
  for (auto kind = logic::bonus::BonusKind(0); kind != logic::bonus::bonus_shark; increment_enum(kind)) {
    weights[kind] = holder.get_float(logic::bonus::name_of(kind), 0.0f);
  }
  return weights;
}

std::map<std::string, int> building_customer_places(const LevelSources& sources, const PositionsNavigator& navigator) {
  std::vector<std::string> owned;
  sources.session.bought_building_upgrades(sources.beach_id, owned);
  std::map<std::string, int> places;
  // Only owned buildings get an entry, keyed by the same id under which the navigator counts
  // positions; one that is not owned is absent rather than 0.
  for (const std::string& id : owned) places[id] = static_cast<int>(navigator.positions_count(id));
  return places;
}

std::vector<float> mood_percents() {
  kite::KitePropertyHolder holder(mood_path, false);
  std::vector<float> percents;
  for (auto kind = logic::CustomerMoodKind(0); kind != logic::customer_mood_kind_count; increment_enum(kind)) {
    const float percent = holder.get_float(logic::customer_mood_kind_name_of(kind), 0.0f);
    // Thresholds may stay level but not fall from one mood to the next: 0, 30, 30 passes and 0,
    // 50, 30 raises. A missing mood reads as 0, so it raises too when it follows a positive one.
    if (!percents.empty() && percent < percents.back()) {
      raise_runtime_error(CORVA_HERE, "Customer's mood kind percents is not adjacent");
    }
    percents.push_back(percent);
  }
  return percents;
}

std::map<logic::bonus::BonusKind, std::shared_ptr<logic::CustomerBonusParametersBase>> bonus_parameters(
    const LevelSources& sources) {
  const core::PerkModifiers& perks = sources.session.perk_modifiers();
  const auto lifetime = [&perks](float read) { return perks.bonus_lifetime(read); };
  std::map<logic::bonus::BonusKind, std::shared_ptr<logic::CustomerBonusParametersBase>> parameters;
  // Covers the same kinds as level_bonus_weights. Each needs a loader in
  // read_customer_bonus_parameters, since one without it raises and ends the whole collection.
  for (auto kind = logic::bonus::BonusKind(0); kind != logic::bonus::bonus_shark; increment_enum(kind)) {
    auto holder = sources.level_holder("customer-bonuses/settings/" + logic::bonus::name_of(kind));
    parameters[kind] = read_customer_bonus_parameters(kind, holder, lifetime);
  }
  return parameters;
}

std::vector<logic::Wave> shark_waves(const core::SharkWaves& waves) {
  std::vector<core::SharkWave> read(waves.size());
  // Trims the list to the count copy_to returns, so that unfilled entries do not become waves.
  read.resize(waves.copy_to(read.data(), static_cast<unsigned>(read.size())));
  std::vector<logic::Wave> copied;
  for (const core::SharkWave& wave : read) {
    copied.emplace_back(static_cast<int>(wave.min_n_sharks), static_cast<int>(wave.max_n_sharks),
                        wave.time_to_next_wave);
  }
  return copied;
}

// Positive weights only: a negative one must not shrink the others' shares.
float positive(float weight) { return weight > 0 ? weight : 0.0f; }

}  // namespace

// Scales the weights to add up to 1 and keeps each kind in the result: 1, 3 and -2 have a total of
// 4 and give 0.25, 0.75 and 0. When no weight is positive, all shares are 0 and nothing is divided
// by zero.
std::map<logic::BuildingKind, float> building_kind_shares(const std::map<logic::BuildingKind, float>& probabilities) {
  float total = 0;
  for (const auto& entry : probabilities) total += positive(entry.second);
  std::map<logic::BuildingKind, float> shares;
  for (const auto& [kind, probability] : probabilities) shares[kind] = total > 0 ? positive(probability) / total : 0.0f;
  return shares;
}

// Keys are running sums divided by the total, so a kind's share is the gap between its key and the
// one before. Weights 1, 0 and 3 give the keys 0.25 for the first kind and 1 for the third. With
// no positive weight the table is empty.
std::map<float, logic::bonus::BonusKind> bonus_kind_table(const std::map<logic::bonus::BonusKind, float>& weights) {
  float total = 0;
  for (const auto& entry : weights) total += positive(entry.second);
  std::map<float, logic::bonus::BonusKind> table;
  float running = 0;
  for (const auto& [kind, weight] : weights) {
    // A weight of 0 would repeat the previous key and put its own kind in place of the one stored
    // there.
    if (!(weight > 0)) continue;
    running += weight;
    table[running / total] = kind;
  }
  return table;
}

logic::GameParameters level_game_parameters(core::Session& session, const PositionsNavigator& navigator,
                                            const std::map<float, logic::CustomerKind>& customer_kinds) {
  // Raises if the current level is not a normal one, before any parameter is read.
  const LevelSources sources(session);
  logic::GameParameters parameters;
  parameters.shark_damage_hits = shark_damage_hits(sources);
  set_level_settings(sources, parameters);
  // Taken over as given, whereas the building and bonus weights are normalised here.
  parameters.customer_kind_weights = customer_kinds;
  parameters.building_kind_weights = building_kind_shares(level_building_probabilities(sources));
  parameters.customer_building_compatibility = logic::CustomerRouter::customer_building_compatibility();
  parameters.bonus_kind_weights = bonus_kind_table(level_bonus_weights(sources));
  parameters.building_customer_capacity = building_customer_places(sources, navigator);
  parameters.mood_thresholds = mood_percents();
  parameters.bonus_parameters = bonus_parameters(sources);
  parameters.customer_bonus_probability =
      sources.level_holder("customer-bonuses").get_float("bonuses_probability", 0.5f);
  parameters.shark_waves = shark_waves(sources.level->sharks_settings());
  return parameters;
}

}  // namespace corva::tidewell::gui
