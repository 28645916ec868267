/*
 * Gathers everything known about one beach from a single document. The constructor derives the
 * root path from the beach id, binds the garbage money and loads the four sections, so a finished
 * descriptor needs no further load call. The accessors then answer from those sections or from the
 * bound field.
 */
#include "core/BeachDescriptor.hpp"

#include "core/BuildingsSettings.hpp"
#include "core/BuildingsUpgrades.hpp"
#include "core/DecorsUpgrades.hpp"
#include "core/PerksSettings.hpp"
#include "corva/kite/KitePropertyHolder.hpp"
#include "corva/kite/properties/ValueUpdater.hpp"

namespace corva::tidewell::core {

namespace {
// Built during start-up, so no static object of another source file may construct a
// BeachDescriptor in its own initialization.
const std::string beaches_root = "root/beaches";
}

struct BeachDescriptor::Impl {
  // For beach id "bay" the root is "root/beaches/bay" and the buildings settings read from
  // "root/beaches/bay/buildings".
  Impl(const std::string& beach_id, const std::string& root, const std::string& document_id)
      : id(beach_id),
        buildings_settings(root + "/buildings", document_id),
        buildings_upgrades(root + "/upgrades/buildings", document_id),
        decors_upgrades(root + "/upgrades/decors", document_id),
        perks_settings(root + "/perks", document_id),
        holder(root, document_id) {}

  std::string id;
  int money_for_garbage = 0;
  BuildingsSettings buildings_settings;
  BuildingsUpgrades buildings_upgrades;
  DecorsUpgrades decors_upgrades;
  PerksSettings perks_settings;
  // Kept so that its updater carries edits of "money_for_garbage" into the field.
  kite::KitePropertyHolder holder;
};

// If a section raises while loading, the constructor fails as a whole and impl_ frees what was
// already built.
BeachDescriptor::BeachDescriptor(const std::string& beach_id, const std::string& document_id)
    : impl_(std::make_unique<Impl>(beach_id, beaches_root + "/" + beach_id, document_id)) {
  // The updater holds the field's address, which stays fixed because Impl lives on the heap and
  // the descriptor cannot be copied.
  impl_->holder.get_int("money_for_garbage", 0, properties::make_value_updater(&impl_->money_for_garbage));
  impl_->buildings_settings.load();
  impl_->buildings_upgrades.load();
  impl_->decors_upgrades.load();
  impl_->perks_settings.load();
}

// Defined here because unique_ptr needs the complete Impl to delete it.
BeachDescriptor::~BeachDescriptor() = default;

const std::string& BeachDescriptor::id() const { return impl_->id; }

int BeachDescriptor::money_for_garbage() const { return impl_->money_for_garbage; }

// The reference points into the buildings settings, so it must not outlive this descriptor.
const math::Point2<int>& BeachDescriptor::building_position(const std::string& building_id,
                                                           std::uint32_t index) const {
  return impl_->buildings_settings.building_position(building_id, index);
}

int BeachDescriptor::building_count(logic::BuildingKind kind) const {
  return impl_->buildings_settings.building_count(kind);
}

const BuildingsSettings& BeachDescriptor::buildings_settings() const { return impl_->buildings_settings; }

const BuildingsUpgrades& BeachDescriptor::buildings_upgrades() const { return impl_->buildings_upgrades; }

const DecorsUpgrades& BeachDescriptor::decors_upgrades() const { return impl_->decors_upgrades; }

const PerksSettings& BeachDescriptor::perks_settings() const { return impl_->perks_settings; }

void BeachDescriptor::set_building_positions_resizable(bool flag) {
  impl_->buildings_settings.set_positions_resizable(flag);
}

}  // namespace corva::tidewell::core
