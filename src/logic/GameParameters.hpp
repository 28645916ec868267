#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "logic/BonusKind.hpp"
#include "logic/BuildingKind.hpp"
#include "logic/CustomerKind.hpp"
#include "logic/Wave.hpp"

namespace corva::tidewell::logic {

class CustomerBonusParametersBase;

// Which customer kinds may use which building kinds.
using CustomerBuildingCompatibility = std::map<std::pair<CustomerKind, BuildingKind>, bool>;

// A range of two values, lowest first.
template <class T>
struct ValueRange {
  T minimum{};
  T maximum{};
};

// The level's tuning, filled by the game creator and copied whole into the
// game. A new record has every map and vector empty and every number 0, so a
// game left with it makes no customers and gives no bonuses.
//
// The weight maps keyed by float are cumulative: each key is its share plus
// the shares of the entries before it; a draw r in [0, 1] takes the first
// entry whose key is strictly greater than r, else the last one.
struct GameParameters {
  std::map<float, CustomerKind> customer_kind_weights;
  // Ascending, one per mood kind.
  std::vector<float> mood_thresholds;
  std::map<BuildingKind, float> building_kind_weights;
  // By building id.
  std::map<std::string, int> building_customer_capacity;
  std::map<float, bonus::BonusKind> bonus_kind_weights;
  float customer_bonus_probability = 0;
  // Seconds before the first customer wave.
  float first_wave_delay = 0;
  float customer_idle_time_min = 0;
  float customer_idle_time_max = 0;
  int customer_orders_min = 0;
  int customer_orders_max = 0;
  // Seconds.
  ValueRange<float> shark_fear_time;
  ValueRange<int> shark_scare_cycles;
  int shark_damage_hits = 0;
  float shark_speed = 0;
  // 0 or 1.
  float shark_bonus_enabled = 0;
  int shark_afraid_n_customers = 0;
  std::vector<Wave> shark_waves;
  // One shared record per customer bonus kind.
  std::map<bonus::BonusKind, std::shared_ptr<CustomerBonusParametersBase>> bonus_parameters;
  // The creator's copy of the process-wide table; the logic reads the
  // process-wide table itself.
  CustomerBuildingCompatibility customer_building_compatibility;
};

}  // namespace corva::tidewell::logic
