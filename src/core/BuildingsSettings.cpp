/*
 * Reads one section's slot positions, counts and probabilities into maps and keeps the positions
 * open to editing. Each slot gets a BuildingPropertyHolder and a BuildingPositionUpdater: the
 * holder asks the map where the slot stands, and an edited text goes through the updater's setter
 * to set_position(), which writes the same map entry. Queries read the maps, so they see an edit
 * at once. load() has to come first; before it there are no positions, counts answer -1 and
 * probabilities 0.
 */
#include "core/BuildingsSettings.hpp"

#include <functional>
#include <map>
#include <vector>

#include "core/BuildingPropertyHolder.hpp"
#include "core/document_holders.hpp"
#include "corva/Exception.hpp"
#include "corva/enum_arithmetics.hpp"
#include "corva/kite/KitePropertyHolder.hpp"
#include "corva/kite/properties/PropertyValueUpdaterBase.hpp"
#include "corva/kite/properties/ValueUpdater.hpp"
#include "corva/kite/properties/property_text.hpp"

namespace corva::tidewell::core {

// The slot callbacks capture the address of this object, so it must stay where it was made; the
// owner keeps it behind a unique_ptr.
class BuildingsSettings_Impl {
 public:
  BuildingsSettings_Impl(const std::string& path, const std::string& document_id)
      : document_id_(document_id), path_(path) {}

  void load_probabilities();
  void load_positions();
  void load_counts();

  const math::Point2<int>& building_position(const std::string& building_id, std::uint32_t index) const;
  void set_position(const std::string& building_id, std::uint32_t index, const math::Point2<int>& point);
  unsigned positions_count(const std::string& building_id) const;
  int building_count(logic::BuildingKind kind) const;
  float building_probability(logic::BuildingKind kind) const;
  void set_positions_resizable(bool flag);

 private:
  using Slots = std::map<std::uint32_t, math::Point2<int>>;

  void load_building_slots(const std::string& building_id, const kite::xml::Node& element);

  std::string document_id_;
  std::string path_;
  // The updaters made while loading are given the addresses of values in this map and in counts_.
  // A std::map does not move its values when others are inserted; a vector in its place could.
  std::map<logic::BuildingKind, float> probabilities_;
  std::map<std::string, Slots> positions_;
  std::map<logic::BuildingKind, int> counts_;
  // Declared last and so destroyed first: the holders' callbacks read positions_, which still
  // exists while they leave the editor.
  std::vector<std::shared_ptr<BuildingPropertyHolder>> position_holders_;
};

namespace {

// Carries an edited slot position into the settings.
class BuildingPositionUpdater : public properties::PropertyValueUpdaterBase {
 public:
  using Setter = std::function<void(const std::string& building_id, std::uint32_t index, int x, int y)>;

  BuildingPositionUpdater(const std::string& building_id, std::uint32_t index)
      : building_id_(building_id), index_(index) {}

  void set_setter(Setter setter) { setter_ = std::move(setter); }

  // A text without two integers leaves the slot where it is.
  void update(const std::string& text) override {
    math::Point2<int> point;
    // An updater whose setter has not been set ignores the text.
    if (setter_ && properties::parse_point2(text, point)) {
      setter_(building_id_, index_, point.x, point.y);
    }
  }

 private:
  std::string building_id_;
  std::uint32_t index_;
  Setter setter_;
};

// Index 3 gives "position3". The attribute test, the editor frame and the property read use the
// same name.
std::string position_property_name(std::uint32_t index) { return "position" + std::to_string(index); }

}  // namespace

void BuildingsSettings_Impl::load_probabilities() {
  kite::KitePropertyHolder holder(path_ + "/probability", document_id_);
  for (auto kind = logic::BuildingKind(0); kind < enum_end(kind); increment_enum(kind)) {
    float& probability = probabilities_[kind];
    holder.get_float(logic::name_of(kind), 0.0f, properties::make_value_updater(&probability));
  }
}

void BuildingsSettings_Impl::load_counts() {
  kite::KitePropertyHolder holder(path_ + "/counts", document_id_);
  for (auto kind = logic::BuildingKind(0); kind < enum_end(kind); increment_enum(kind)) {
    int& count = counts_[kind];
    // The default -1 keeps a kind without a count apart from one whose count is set to 0.
    holder.get_int(logic::name_of(kind), -1, properties::make_value_updater(&count));
  }
}

// The building ids are the element names below "/positions", whatever they
// are; the slots of each are its attributes position0, position1, ... up to
// the first missing number.
void BuildingsSettings_Impl::load_positions() {
  const auto positions = document_element(document_id_, path_ + "/positions");
  if (!positions) {
    return;
  }
  for (const kite::xml::NodePtr& child : positions->children) {
    if (positions_.count(child->name) == 0) {  // a repeated element names the same slots again
      load_building_slots(child->name, *child);
    }
  }
}

void BuildingsSettings_Impl::load_building_slots(const std::string& building_id, const kite::xml::Node& element) {
  const std::string holder_name = path_ + "/positions/" + building_id;
  for (std::uint32_t index = 0;; ++index) {
    const std::string property_name = position_property_name(index);
    // With position0, position1 and position3 present, slots 0 and 1 are made and position3 is
    // never reached. An element without position0 adds no entry to positions_.
    if (element.find_attribute(property_name) == nullptr) {
      return;
    }
    // The holder gets the slot's place through a function, so it reports the current position and
    // not the one at creation.
    auto holder = std::make_shared<BuildingPropertyHolder>(
        [this, building_id, index] { return building_position(building_id, index); }, holder_name, property_name,
        document_id_);
    auto updater = std::make_shared<BuildingPositionUpdater>(building_id, index);
    updater->set_setter([this](const std::string& id, std::uint32_t slot, int x, int y) {
      set_position(id, slot, math::Point2<int>(x, y));
    });
    // The slot exists even when its text holds no point: it then stands at
    // the default until an edit moves it.
    set_position(building_id, index, math::Point2<int>(0, 0));
    // The position arrives through the updater, which parses the text and calls set_position();
    // the value returned here is not used. The setter therefore has to be set before this call.
    holder->get_point(property_name, math::Point2<int>(0, 0), updater);
    // A new holder is selectable; loading turns that off until set_positions_resizable(true).
    holder->clear_selectable();
    position_holders_.push_back(std::move(holder));
  }
}

const math::Point2<int>& BuildingsSettings_Impl::building_position(const std::string& building_id,
                                                                  std::uint32_t index) const {
  const auto building = positions_.find(building_id);
  if (building != positions_.end()) {
    const auto slot = building->second.find(index);
    if (slot != building->second.end()) {
      // The reference points into the map, so a later edit of the slot shows through it.
      return slot->second;
    }
  }
  raise_runtime_error(CORVA_HERE, "Attempt to take non-existent building position");
}

void BuildingsSettings_Impl::set_position(const std::string& building_id, std::uint32_t index,
                                          const math::Point2<int>& point) {
  positions_[building_id][index] = point;
}

unsigned BuildingsSettings_Impl::positions_count(const std::string& building_id) const {
  const auto building = positions_.find(building_id);
  // The loaded slots are numbered from 0 without gaps, so valid indices run from 0 to this number
  // less one.
  return building == positions_.end() ? 0 : static_cast<unsigned>(building->second.size());
}

int BuildingsSettings_Impl::building_count(logic::BuildingKind kind) const {
  const auto count = counts_.find(kind);
  return count == counts_.end() ? -1 : count->second;
}

float BuildingsSettings_Impl::building_probability(logic::BuildingKind kind) const {
  const auto probability = probabilities_.find(kind);
  return probability == probabilities_.end() ? 0.0f : probability->second;
}

void BuildingsSettings_Impl::set_positions_resizable(bool flag) {
  for (const auto& holder : position_holders_) {
    // Despite the name only picking and dragging change; the frame's size is fixed.
    holder->set_selectable(flag);
  }
}

BuildingsSettings::BuildingsSettings(const std::string& path, const std::string& document_id)
    : impl_(std::make_unique<BuildingsSettings_Impl>(path, document_id)) {}

BuildingsSettings::~BuildingsSettings() = default;

bool BuildingsSettings::load() {
  impl_->load_probabilities();
  impl_->load_positions();
  impl_->load_counts();
  return true;
}

const math::Point2<int>& BuildingsSettings::building_position(const std::string& building_id,
                                                             std::uint32_t index) const {
  return impl_->building_position(building_id, index);
}

unsigned BuildingsSettings::positions_count(const std::string& building_id) const {
  return impl_->positions_count(building_id);
}

int BuildingsSettings::building_count(logic::BuildingKind kind) const { return impl_->building_count(kind); }

float BuildingsSettings::building_probability(logic::BuildingKind kind) const {
  return impl_->building_probability(kind);
}

void BuildingsSettings::set_positions_resizable(bool flag) { impl_->set_positions_resizable(flag); }

}  // namespace corva::tidewell::core
