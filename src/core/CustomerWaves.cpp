/*
 * Reads how likely each customer kind is, and the list of customer waves, from property nodes and
 * then answers lookups from memory. The constructor stores just the node path and manager id;
 * until load() runs, probabilities are 0 and there are no waves. Each wave comes from its own
 * numbered child node.
 */
#include "core/CustomerWaves.hpp"

#include <algorithm>
#include <map>
#include <vector>

#include "core/numbered_holders.hpp"
#include "core/read_once.hpp"
#include "corva/enum_arithmetics.hpp"
#include "corva/kite/KitePropertyHolder.hpp"
#include "logic/CustomerKind.hpp"

namespace corva::tidewell::core {

struct CustomerWaves::Impl {
  void load_probabilities();
  void load_waves();

  std::string manager_id;
  std::string node_path;
  std::map<int, float> probabilities;
  std::vector<CustomerWave> waves;
};

// Walks the whole enum, so a kind missing from the node is stored as 0 and a repeated load
// overwrites each entry.
void CustomerWaves::Impl::load_probabilities() {
  kite::KitePropertyHolder holder(node_path + "/probability", manager_id);
  for (auto kind = logic::CustomerKind(0); kind < enum_end(kind); increment_enum(kind)) {
    probabilities[kind] = holder.get_float(logic::name_of(kind), 0.0f);
  }
}

void CustomerWaves::Impl::load_waves() {
  // Without this a second load would append the waves again.
  waves.clear();
  for (const std::string& wave_path : numbered_holder_paths(manager_id, node_path + "/waves/wave.")) {
    kite::KitePropertyHolder holder(wave_path, manager_id);
    CustomerWave wave;
    wave.min_n_customers = read_int_as_unsigned(holder, "min_n_customers", 0);
    wave.max_n_customers = read_int_as_unsigned(holder, "max_n_customers", 0);
    wave.time_to_next_wave = holder.get_float("time_to_next_wave", 0.0f);
    waves.push_back(wave);
  }
}

CustomerWaves::CustomerWaves(const std::string& node_path, const std::string& manager_id)
    : impl(std::make_unique<Impl>()) {
  impl->manager_id = manager_id;
  impl->node_path = node_path;
}

CustomerWaves::~CustomerWaves() = default;

bool CustomerWaves::load() {
  impl->load_probabilities();
  impl->load_waves();
  return true;
}

float CustomerWaves::probability(int customer_kind) const {
  const auto found = impl->probabilities.find(customer_kind);
  return found == impl->probabilities.end() ? 0.0f : found->second;
}

unsigned CustomerWaves::waves_size() const { return static_cast<unsigned>(impl->waves.size()); }

// The buffer needs room for min(n, waves_size()) entries: with 3 waves, n = 5 copies 3 and n = 2
// copies 2.
unsigned CustomerWaves::waves(CustomerWave* out, unsigned n) const {
  const unsigned count = std::min(n, waves_size());
  std::copy_n(impl->waves.begin(), count, out);
  return count;
}

}  // namespace corva::tidewell::core
