/*
 * Loads the building records kind by kind into one flat list and answers queries on it by scanning
 * from the front. load() must run before the queries have anything to find. List order matters:
 * when two records share an id or an item, the lookup settles on the earlier one, so the lower
 * kind wins and within a kind the lower number.
 */
#include "core/BuildingsDescriptor.hpp"

#include <algorithm>
#include <vector>

#include "core/BuildingDescriptor.hpp"
#include "core/game_data_documents.hpp"
#include "core/numbered_holders.hpp"
#include "corva/Exception.hpp"
#include "corva/enum_arithmetics.hpp"

namespace corva::tidewell::core {

class BuildingsDescriptor_Impl {
 public:
  using Buildings = std::vector<std::shared_ptr<BuildingDescriptor>>;

  void load_buildings(logic::BuildingKind kind);

  // The first record, in list order, that the match accepts; empty when none does.
  template <class Match>
  std::shared_ptr<BuildingDescriptor> find(Match match) const {
    const auto found =
        std::find_if(buildings.begin(), buildings.end(),
                     [&](const std::shared_ptr<BuildingDescriptor>& building) { return match(*building); });
    return found == buildings.end() ? nullptr : *found;
  }

  Buildings buildings;
};

void BuildingsDescriptor_Impl::load_buildings(logic::BuildingKind kind) {
  // With the kind name "tower" the prefix is "root/buildings/tower.", and the first record's path
  // ends in "tower.00001".
  const std::string prefix = "root/buildings/" + logic::name_of(kind) + ".";
  for (const std::string& path : numbered_holder_paths(buildings_document_id, prefix)) {
    auto building = std::make_shared<BuildingDescriptor>(kind, path);
    // Tested before the record joins the list, so a record without an id never gets in; the
    // records before it stay in the list when this raises.
    if (building->id().empty()) {
      raise_runtime_error(CORVA_HERE, "Cannot load building with empty building id");
    }
    buildings.push_back(std::move(building));
  }
}

BuildingsDescriptor::BuildingsDescriptor() : impl_(std::make_unique<BuildingsDescriptor_Impl>()) {}

BuildingsDescriptor::~BuildingsDescriptor() = default;

bool BuildingsDescriptor::load() {
  // The records are appended without clearing the list, so load() is meant to run once per object.
  for (auto kind = logic::building_cloakroom; kind < enum_end(kind); increment_enum(kind)) {
    impl_->load_buildings(kind);
  }
  return true;
}

std::size_t BuildingsDescriptor::size() const { return impl_->buildings.size(); }

const std::shared_ptr<BuildingDescriptor>& BuildingsDescriptor::building(std::size_t index) const {
  if (index >= impl_->buildings.size()) {
    const std::string message = "Attempt to take non-existent building descriptor by index: " + std::to_string(index);
    raise_runtime_error(CORVA_HERE, message.c_str());
  }
  return impl_->buildings[index];
}

std::shared_ptr<BuildingDescriptor> BuildingsDescriptor::building_by_id(const std::string& id) const {
  return impl_->find([&](const BuildingDescriptor& building) { return building.id() == id; });
}

int BuildingsDescriptor::kind_of(const std::string& id) const {
  const auto found = building_by_id(id);
  // The kinds start at 0, so -1 cannot be mistaken for one.
  return found ? found->kind() : -1;
}

int BuildingsDescriptor::kind_of_item(const std::string& item_id) const {
  const auto found = impl_->find([&](const BuildingDescriptor& building) { return building.has_item(item_id); });
  return found ? found->kind() : -1;
}

}  // namespace corva::tidewell::core
