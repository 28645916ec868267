#pragma once

#include <memory>
#include <string>

namespace corva::tidewell::core {

// One wave of customers: between the least and the most number of customers,
// then the time until the next wave.
struct CustomerWave {
  unsigned min_n_customers = 0;
  unsigned max_n_customers = 0;
  float time_to_next_wave = 0;  // seconds
};

// The node "customers" of a normal level: how likely each customer kind is,
// and the waves in document order. Values are stored as read, unchecked.
class CustomerWaves {
 public:
  // Stores the node and the manager id; reads nothing.
  CustomerWaves(const std::string& node_path, const std::string& manager_id);
  ~CustomerWaves();
  CustomerWaves(const CustomerWaves&) = delete;
  CustomerWaves& operator=(const CustomerWaves&) = delete;

  // Reads the probabilities, then the waves up to the first missing number;
  // always true.
  bool load();

  // The probability read for the customer kind; 0 for any other value.
  float probability(int customer_kind) const;
  unsigned waves_size() const;
  // Copies at most n waves, in order; answers how many.
  unsigned waves(CustomerWave* out, unsigned n) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl;
};

}  // namespace corva::tidewell::core
