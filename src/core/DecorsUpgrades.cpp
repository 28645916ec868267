/*
 * Keeps the upgrades of one document section as lists of values keyed by element name. The
 * constructor only notes where the section is; load() finds it, walks its child elements and turns
 * the numbered holders below each into one list. Lookups go through the shared keyed-list helpers,
 * and decor_id() builds on decor_upgrade(), so it raises the same errors.
 */
#include "core/DecorsUpgrades.hpp"

#include <map>
#include <vector>

#include "core/DecorUpgrade.hpp"
#include "core/document_holders.hpp"
#include "core/keyed_lists.hpp"
#include "core/numbered_holders.hpp"

namespace corva::tidewell::core {

class DecorsUpgrades_Impl {
 public:
  std::string document_id;
  std::string path;
  std::map<std::string, std::vector<DecorUpgrade>> upgrades;
};

DecorsUpgrades::DecorsUpgrades(const std::string& path, const std::string& document_id)
    : impl_(std::make_unique<DecorsUpgrades_Impl>()) {
  impl_->document_id = document_id;
  impl_->path = path;
}

DecorsUpgrades::~DecorsUpgrades() = default;

bool DecorsUpgrades::load() {
  impl_->upgrades.clear();
  // The groups are the element names below the section, whatever they are.
  const auto section = document_element(impl_->document_id, impl_->path);
  // A document without the section counts as loaded, with no groups.
  if (!section) {
    return true;
  }
  for (const kite::xml::NodePtr& child : section->children) {
    const std::string& group = child->name;
    if (impl_->upgrades.count(group) != 0) {
      continue;  // a repeated element names the same holders again
    }
    const std::string prefix = impl_->path + "/" + group + "/upgrade.";
    // Indexes start at 0 while the nodes start at 00001, so "upgrade.00001" becomes index 0.
    int index = 0;
    for (const std::string& holder_path : numbered_holder_paths(impl_->document_id, prefix)) {
      // The map entry is created by the first upgrade, so an element without any leaves no empty
      // group behind.
      impl_->upgrades[group].emplace_back(index++, group, holder_path, impl_->document_id);
    }
  }
  return true;
}

// The reference ends with the next load(), which clears the lists.
const DecorUpgrade& DecorsUpgrades::decor_upgrade(const std::string& group, unsigned index) const {
  return keyed_list_entry(impl_->upgrades, group, index, CORVA_HERE,
                          "Attemtp to take building by non-existent decor kind.",
                          "Attempt to take non-existent decor upgrade.");
}

unsigned DecorsUpgrades::count(const std::string& group) const { return keyed_list_size(impl_->upgrades, group); }

const std::string& DecorsUpgrades::decor_id(const std::string& group, unsigned index) const {
  return decor_upgrade(group, index).decor_id();
}

}  // namespace corva::tidewell::core
