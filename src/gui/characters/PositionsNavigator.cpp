/*
 * Reads where the people and cleaners of one beach stand, park and leave from the positions
 * document, and answers lookups from memory. The constructor only remembers the session and the
 * beach; load must run before the lookups have anything to give, and it fills the shared Impl
 * group by group under the beach's root. Special-action starts stay linked to their properties
 * through updaters, while the other values are copied once. Lookups by index raise when out of
 * range, but an unknown item kind gets the origin.
 */
#include "gui/characters/PositionsNavigator.hpp"

#include <functional>
#include <map>
#include <vector>

#include "core/BuildingDescriptor.hpp"
#include "core/BuildingsDescriptor.hpp"
#include "core/Session.hpp"
#include "core/game_data_documents.hpp"
#include "corva/Exception.hpp"
#include "corva/kite/KitePropertyHolder.hpp"
#include "corva/kite/KitePropertyManager.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/properties/Properties.hpp"
#include "corva/kite/properties/PropertyValueUpdaterBase.hpp"
#include "corva/kite/properties/property_text.hpp"
#include "corva/enum_arithmetics.hpp"
#include "logic/ItemKind.hpp"

namespace corva::tidewell::gui {

namespace {

using Position = PositionsNavigator::Position;
using Offset = PositionsNavigator::Offset;

const char navigator_source[] = ".\\Gui\\PositionsNavigator";
// The fallback for points absent from the document. It has static lifetime because
// special_action_start_position returns a reference to it for unknown kinds.
const Position origin(0, 0);

// Stores an edited special-action start under its item kind's name.
class ItemPositionUpdater : public properties::PropertyValueUpdaterBase {
 public:
  using Store = std::function<void(const std::string&, const Position&)>;
  ItemPositionUpdater(std::string name, Store store) : name_(std::move(name)), store_(std::move(store)) {}
  void update(const std::string& text) override {
    // Calling an empty std::function would throw, so an updater without a store ignores the edit.
    if (store_) store_(name_, properties::to_point2(text));
  }

 private:
  std::string name_;
  Store store_;
};

// Customer offsets keep the document's order but count from 0: the group numbered 1 is at index 0,
// number 2 at index 1.
struct Parking {
  std::string building_name;
  std::vector<Offset> customer_offsets;
  Offset seller_offset{0.0f, 0.0f};
};

// The document holds whole numbers, so the offset is read as integers and then widened to float;
// an absent value gives (0, 0).
Offset offset_of(kite::KitePropertyHolder& holder) {
  const math::Vector2<int> offset = holder.get_vector("offset", math::Vector2<int>(0, 0));
  return Offset(static_cast<float>(offset.x), static_cast<float>(offset.y));
}

// Being noreturn, it lets callers use the record or index right after their check without an else
// branch.
[[noreturn]] void raise_missing(int line, const char* function, const char* message) {
  raise_runtime_error({navigator_source, line, function}, message);
}

}  // namespace

// The session is borrowed, and must still be alive when load runs, since read_parking takes the
// building list from it. The holders are declared after the map of starts, so they are destroyed
// before the map that their updaters write to.
struct PositionsNavigator::Impl {
  core::Session* session;
  std::string beach_id;
  Position seller_default_position;
  std::map<std::string, Position> special_action_start_positions;
  std::map<std::string, Parking> parking;
  std::vector<std::shared_ptr<kite::KitePropertyHolder>> special_action_holders;
  std::vector<Position> customer_exit_positions;
  std::vector<Position> seller_idle_positions;
  Position customer_shower_position;
  Position customer_scared_exit_position;
  Position cleaning_robot_parking_position;
  Position cleaning_woman_parking_position;

  std::string root() const { return "root/beaches/" + beach_id + "/positions-navigator"; }

  // False also when no manager is registered for the document, so callers treat a document that is
  // not there like a missing group.
  static bool group_exists(const std::string& name) {
    const kite::KitePropertyManager* manager = kite::property_manager_by_id(core::positions_navigator_document_id);
    return manager != nullptr && manager->find_properties(name) != nullptr;
  }

  // No updater is passed here, so these fields keep the values read until the next load.
  void read_named_points() {
    kite::KitePropertyHolder holder(root(), core::positions_navigator_document_id);
    seller_default_position = holder.get_point("seller_default_position", origin);
    customer_shower_position = holder.get_point("customer_shower_position", origin);
    customer_scared_exit_position = holder.get_point("customer_scared_exit_position", origin);
    cleaning_robot_parking_position = holder.get_point("cleaning_robot_parking_position", origin);
    cleaning_woman_parking_position = holder.get_point("cleaning_woman_parking_position", origin);
  }

  // The holders stay, so that an edit of a start moves it at once.
  void read_special_action_starts() {
    for (logic::ItemKind kind = logic::item_rubber_ring; kind != logic::item_kind_count; increment_enum(kind)) {
      const std::string name = logic::name_of(kind);
      const std::string group = root() + "/special-action-start-position/" + name;
      // A kind without a group gets no entry at all, and its lookup later falls back to the
      // origin.
      if (!group_exists(group)) continue;
      auto holder = std::make_shared<kite::KitePropertyHolder>(group, core::positions_navigator_document_id);
      // Capturing this is sound while Impl stays at one address; it lives on the heap behind the
      // navigator's unique_ptr.
      const auto store = [this](const std::string& item, const Position& point) {
        special_action_start_positions[item] = point;
      };
      auto updater = std::make_shared<ItemPositionUpdater>(name, store);
      // The value read now and every later edit go to the same key, so lookups need not know which
      // of the two they see.
      special_action_start_positions[name] = holder->get_point("position", origin, updater);
      special_action_holders.push_back(std::move(holder));
    }
  }

  void read_parking() {
    const core::BuildingsDescriptor& buildings = session->buildings_descriptor();
    for (std::size_t i = 0; i < buildings.size(); ++i) {
      const std::string& name = buildings.building(i)->id();
      // Indexing creates a record for every building in the descriptor, even one with no customer
      // groups. Such a building reports 0 customer positions, and asking for its seller offset
      // does not raise.
      Parking& record = parking[name];
      record.building_name = name;
      const std::string group = root() + "/parking-positions/" + name;
      // Numbering starts at 1 and ends at the first gap: with groups 1, 2 and 4 only two offsets
      // are read. Offsets are appended to the record, so load expects to run once per navigator.
      for (int n = 1; group_exists(group + "/customer." + kite::format_5_digits(n)); ++n) {
        kite::KitePropertyHolder customer(group + "/customer." + kite::format_5_digits(n),
                                          core::positions_navigator_document_id);
        record.customer_offsets.push_back(offset_of(customer));
      }
      kite::KitePropertyHolder seller(group + "/seller", core::positions_navigator_document_id);
      record.seller_offset = offset_of(seller);
    }
  }

  // position0, position1, ... up to the first that is missing.
  std::vector<Position> read_numbered_positions(const std::string& group) const {
    std::vector<Position> positions;
    kite::KitePropertyHolder holder(group, core::positions_navigator_document_id);
    for (unsigned n = 0;; ++n) {
      const std::string name = "position" + std::to_string(n);
      // The property is looked up before it is read because get_point would answer a missing name
      // with the origin, and this loop has no other end. With position0, position1 and position3
      // the result has two entries.
      if (holder.properties() == nullptr || holder.properties()->find_property(name) == nullptr) break;
      positions.push_back(holder.get_point(name, origin));
    }
    return positions;
  }

  // Null for a building that was not in the descriptor at load. The pointer leads into the map
  // itself, whose nodes do not move when other records are added.
  const Parking* find_parking(const std::string& building_name) const {
    const auto found = parking.find(building_name);
    return found != parking.end() ? &found->second : nullptr;
  }
};

PositionsNavigator::PositionsNavigator(core::Session& session, const std::string& beach_id)
    : impl_(std::make_unique<Impl>()) {
  impl_->session = &session;
  impl_->beach_id = beach_id;
}

PositionsNavigator::~PositionsNavigator() = default;

// The two numbered lists are replaced as a whole, unlike the parking records and the holders,
// which grow.
void PositionsNavigator::load() {
  impl_->read_named_points();
  impl_->read_special_action_starts();
  impl_->read_parking();
  impl_->customer_exit_positions = impl_->read_numbered_positions(impl_->root() + "/customer-exit-positions");
  impl_->seller_idle_positions = impl_->read_numbered_positions(impl_->root() + "/seller-idle-positions");
}

const Position& PositionsNavigator::seller_default_position() const { return impl_->seller_default_position; }
const Position& PositionsNavigator::customer_shower_position() const { return impl_->customer_shower_position; }
const Position& PositionsNavigator::customer_scared_exit_position() const {
  return impl_->customer_scared_exit_position;
}
const Position& PositionsNavigator::cleaning_robot_parking_position() const {
  return impl_->cleaning_robot_parking_position;
}
const Position& PositionsNavigator::cleaning_woman_parking_position() const {
  return impl_->cleaning_woman_parking_position;
}

unsigned PositionsNavigator::seller_idle_positions_count() const {
  return static_cast<unsigned>(impl_->seller_idle_positions.size());
}

const Position& PositionsNavigator::seller_idle_position(unsigned index) const {
  if (index >= impl_->seller_idle_positions.size()) {
    raise_missing(120, "corva::tidewell::gui::PositionsNavigator::seller_idle_position",
                  "Attempt to take non-existent seller idle position");
  }
  return impl_->seller_idle_positions[index];
}

unsigned PositionsNavigator::customer_exit_positions_count() const {
  return static_cast<unsigned>(impl_->customer_exit_positions.size());
}

const Position& PositionsNavigator::customer_exit_position(unsigned index) const {
  if (index >= impl_->customer_exit_positions.size()) {
    raise_missing(134, "corva::tidewell::gui::PositionsNavigator::customer_exit_position",
                  "Attempt to take non-existent customer exit position");
  }
  return impl_->customer_exit_positions[index];
}

// An unknown building counts as 0 instead of raising, so a loop up to this count never reaches the
// raise in customer_parking_offset.
unsigned PositionsNavigator::positions_count(const std::string& building_name) const {
  const Parking* record = impl_->find_parking(building_name);
  return record != nullptr ? static_cast<unsigned>(record->customer_offsets.size()) : 0;
}

Offset PositionsNavigator::customer_parking_offset(const std::string& building_name, unsigned index) const {
  const Parking* record = impl_->find_parking(building_name);
  // The null test has to come first, as the second condition reads the record. For a building with
  // two customer groups, indexes 0 and 1 pass and 2 raises.
  if (record == nullptr || index >= record->customer_offsets.size()) {
    raise_missing(150, "corva::tidewell::gui::PositionsNavigator::customer_parking_offset",
                  "Attempt to take non-existent customer parking position");
  }
  return record->customer_offsets[index];
}

Offset PositionsNavigator::seller_parking_offset(const std::string& building_name) const {
  const Parking* record = impl_->find_parking(building_name);
  // Raises only for a name without a record; a seller with no offset of its own yields (0, 0).
  if (record == nullptr) {
    raise_missing(160, "corva::tidewell::gui::PositionsNavigator::seller_parking_offset",
                  "Attempt to take non-existent seller parking position");
  }
  return record->seller_offset;
}

// The name is the one logic::name_of gives for the kind, as that is the key stored at load.
const Position& PositionsNavigator::special_action_start_position(const std::string& item_kind_name) const {
  const auto found = impl_->special_action_start_positions.find(item_kind_name);
  return found != impl_->special_action_start_positions.end() ? found->second : origin;
}

}  // namespace corva::tidewell::gui
