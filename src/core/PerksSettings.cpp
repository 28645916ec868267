/*
 * Keeps the perks that one beach document offers. load() tries each kind's name as a holder below
 * the stored path and keeps a PerkSettings for those that exist; the lookups, size() and copy_to()
 * then work on that list, which is empty before load().
 */
#include "core/PerksSettings.hpp"

#include <algorithm>
#include <vector>

#include "core/PerkSettings.hpp"
#include "core/document_holders.hpp"
#include "corva/Exception.hpp"
#include "corva/enum_arithmetics.hpp"

namespace corva::tidewell::core {

struct PerksSettings::Impl {
  const PerkSettings* find(PerkKind kind) const {
    const auto found = std::find_if(perks.begin(), perks.end(), [kind](const PerkSettings& perk) {
      return perk.kind() == kind;
    });
    return found == perks.end() ? nullptr : &*found;
  }

  std::string document_id;
  std::string path;
  std::vector<PerkSettings> perks;
};

PerksSettings::PerksSettings(const std::string& path, const std::string& document_id)
    : impl_(std::make_unique<Impl>()) {
  impl_->document_id = document_id;
  impl_->path = path;
}

PerksSettings::~PerksSettings() = default;

bool PerksSettings::load() {
  // Clearing first keeps a second load() from doubling the perks; it also invalidates references
  // handed out earlier by perk_settings().
  impl_->perks.clear();
  for (auto kind = PerkKind(0); kind < enum_end(kind); increment_enum(kind)) {
    // For example, the path "a/perks" and kind 1 give "a/perks/item-price".
    const std::string holder_path = impl_->path + "/" + name_of(kind);
    if (has_holder(impl_->document_id, holder_path)) {
      impl_->perks.emplace_back(kind).load(holder_path, impl_->document_id);
    }
  }
  return true;
}

unsigned PerksSettings::size() const { return static_cast<unsigned>(impl_->perks.size()); }

bool PerksSettings::has(PerkKind kind) const { return impl_->find(kind) != nullptr; }

const PerkSettings& PerksSettings::perk_settings(PerkKind kind) const {
  const PerkSettings* perk = impl_->find(kind);
  if (perk == nullptr) {
    raise_runtime_error(CORVA_HERE, "Attempt to take non-existent perk by perk kind");
  }
  return *perk;
}

unsigned PerksSettings::copy_to(PerkSettings* destination, unsigned maximum) const {
  // With 3 perks and a maximum of 5, n is 3; destination must have room for n.
  const unsigned n = std::min(maximum, size());
  std::copy_n(impl_->perks.begin(), n, destination);
  return n;
}

}  // namespace corva::tidewell::core
