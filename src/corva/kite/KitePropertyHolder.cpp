/*
 * Gives access to one named group of properties as text and as points, vectors, dimensions and
 * colours. A typed getter turns its default into text, asks typed_text for the property's text and
 * parses the answer. The manager id kept beside the base class's manager decides whether
 * value_text first fetches a property from the other file, and it is passed on to child holders.
 * migrate_property does that move between the common and the language manager.
 */
#include "corva/kite/KitePropertyHolder.hpp"

#include "corva/kite/KitePropertyManager.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/kite_property_text.hpp"
#include "corva/kite/properties/Properties.hpp"
#include "corva/kite/properties/Property.hpp"
#include "corva/kite/properties/PropertyManager.hpp"
#include "corva/kite/properties/property_text.hpp"

namespace corva::kite {

namespace {

const char* manager_id_of(bool common) { return common ? common_property_manager_id : lang_property_manager_id; }

}  // namespace

KitePropertyHolder::KitePropertyHolder(const std::string& name, bool common)
    : PropertyHolder(property_manager(common), name), manager_id_(manager_id_of(common)) {}

KitePropertyHolder::KitePropertyHolder(const std::string& name, const std::string& manager_id)
    : PropertyHolder(property_manager_by_id(manager_id), name), manager_id_(manager_id) {}

KitePropertyHolder::KitePropertyHolder(properties::PropertyHolder* owner_holder, properties::Properties* group,
                                       const std::string& manager_id)
    : PropertyHolder(property_manager_by_id(manager_id), owner_holder, group), manager_id_(manager_id) {}

std::string KitePropertyHolder::value_text(const std::string& name, const std::string& default_text,
                                           const Updater& updater) {
  // Only the common and the language manager are a pair to move between; a holder under another
  // id, or one without a group, goes straight to the base class.
  const bool common = manager_id_ == common_property_manager_id;
  if (properties() != nullptr && (common || manager_id_ == lang_property_manager_id)) {
    // Must come before the base lookup, so that the lookup already finds the moved value under
    // this holder.
    migrate_property(this->name(), name, common);
  }
  return PropertyHolder::value_text(name, default_text, updater);
}

math::Point2<int> KitePropertyHolder::get_point(const std::string& name, const math::Point2<int>& default_value,
                                                const Updater& updater) {
  math::Point2<int> point = default_value;
  // The parser's answer is not looked at: the point starts as the default, and the fallback for a
  // short text rests on parse_point2 leaving it unchanged then.
  if (const auto text = typed_text(name, point_text(default_value), "position", updater)) {
    properties::parse_point2(*text, point);
  }
  return point;
}

math::Vector2<int> KitePropertyHolder::get_vector(const std::string& name, const math::Vector2<int>& default_value,
                                                  const Updater& updater) {
  // The text form is that of a point, so the vector is carried through a Point2 and shares its
  // parser.
  math::Point2<int> point(default_value.x, default_value.y);
  if (const auto text = typed_text(name, point_text(default_value), nullptr, updater)) {
    properties::parse_point2(*text, point);
  }
  return math::Vector2<int>(point.x, point.y);
}

math::Dimensions2<int> KitePropertyHolder::get_dimensions(const std::string& name,
                                                          const math::Dimensions2<int>& default_value,
                                                          const Updater& updater) {
  math::Dimensions2<int> dimensions = default_value;
  if (const auto text = typed_text(name, point_text(default_value), nullptr, updater)) {
    parse_dimensions(*text, dimensions);
  }
  return dimensions;
}

Kite::Color KitePropertyHolder::get_color(const std::string& name, const Kite::Color& default_value,
                                          const Updater& updater) {
  // There are two fallbacks: without a text the caller's default is returned, but a text that is
  // present and cannot be parsed does not bring that default back.
  const auto text = typed_text(name, color_text(default_value), "color", updater);
  if (!text) {
    return default_value;
  }
  Kite::Color color;  // opaque black for a text without three integers
  parse_color(*text, color);
  return color;
}

std::shared_ptr<KitePropertyHolder> KitePropertyHolder::child_holder(const std::string& name,
                                                                     const std::string& default_text) {
  properties::Properties* group = linked_group_or_create(name, default_text);
  if (group == nullptr) {
    return nullptr;
  }
  // The child keeps the same manager id, so its own reads migrate in the same direction. It gets
  // this holder as a raw pointer, which does not keep this holder alive.
  return std::make_shared<KitePropertyHolder>(this, group, manager_id_);
}

void KitePropertyHolder::set_parent(const std::string& group_name, const std::string& manager_id) {
  // The parent may lie under another manager than this holder, as its id is given separately.
  set_parent_holder(std::make_shared<KitePropertyHolder>(group_name, manager_id));
}

void migrate_property(const std::string& holder_name, const std::string& property_name, bool into_common) {
  if (property_manager_registry() == nullptr) {
    return;
  }
  properties::PropertyManager* own = property_manager(into_common);
  properties::PropertyManager* other = property_manager(!into_common);
  // With one manager in both roles the property would be taken out and replaced by a new object,
  // so nothing is done.
  if (own == nullptr || other == nullptr || own == other) {
    return;
  }
  properties::Properties* other_group = other->find_properties(holder_name);
  properties::Property* stored = other_group == nullptr ? nullptr : other_group->find_property(property_name);
  if (stored == nullptr) {
    return;
  }
  // Copied before the removal, because `stored` belongs to the group and may not be used after it.
  const std::string value = stored->value();
  other_group->remove_property(property_name);
  // A group emptied by the move is removed as well; other_group must not be used after this.
  if (other_group->empty()) {
    other->remove_properties(holder_name);
  }
  properties::Properties* own_group = own->find_properties(holder_name);
  if (own_group == nullptr) {
    own_group = own->create_properties(holder_name);
  }
  // A value already in the own group wins. If the own group has "7" and the other had "5", the "5"
  // is dropped and "7" stays.
  if (own_group->find_property(property_name) == nullptr) {
    own_group->add_property(std::make_shared<properties::Property>(property_name, value));
  }
}

}  // namespace corva::kite
