#pragma once

#include <memory>
#include <string>

namespace corva::tidewell::core {

class DecorUpgrade;
class DecorsUpgrades_Impl;

// The decor upgrades of a beach: for each decor group (an element below the
// section, in document order) the ordered list of its upgrades.
class DecorsUpgrades {
 public:
  // Stores the section's holder path and the document id; reads nothing.
  DecorsUpgrades(const std::string& path, const std::string& document_id);
  ~DecorsUpgrades();
  DecorsUpgrades(const DecorsUpgrades&) = delete;
  DecorsUpgrades& operator=(const DecorsUpgrades&) = delete;

  // Reads every group's upgrades up to its first missing number; answers true.
  bool load();
  // Raises "Attemtp to take building by non-existent decor kind." for a
  // group without upgrades and "Attempt to take non-existent decor upgrade."
  // for an index beyond the group's list.
  const DecorUpgrade& decor_upgrade(const std::string& group, unsigned index) const;
  // The number of upgrades of the group; 0 when it has none.
  unsigned count(const std::string& group) const;
  const std::string& decor_id(const std::string& group, unsigned index) const;

 private:
  std::unique_ptr<DecorsUpgrades_Impl> impl_;
};

}  // namespace corva::tidewell::core
