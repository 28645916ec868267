#pragma once

#include <memory>
#include <string>

#include "corva/kite/properties/PropertyHolder.hpp"
#include "corva/math/Dimensions2.hpp"
#include "corva/math/Point2.hpp"
#include "corva/math/Vector2.hpp"
#include "engine/Color.hpp"

namespace corva::kite {

// A property holder of the layer: its manager is the one the property manager
// registry keeps under the holder's manager id. Holders of the common and the
// language properties take over a property stored under the other file the
// first time they read it.
class KitePropertyHolder : public properties::PropertyHolder {
 public:
  // The common properties when `common`, else those of the current language.
  KitePropertyHolder(const std::string& name, bool common);
  KitePropertyHolder(const std::string& name, const std::string& manager_id);
  // A manager id given as a literal must not turn into the bool above.
  KitePropertyHolder(const std::string& name, const char* manager_id)
      : KitePropertyHolder(name, std::string(manager_id)) {}
  // A holder for a group that `owner_holder` reached through a group-naming property.
  KitePropertyHolder(properties::PropertyHolder* owner_holder, properties::Properties* group,
                     const std::string& manager_id);

  std::string value_text(const std::string& name, const std::string& default_text,
                         const Updater& updater = {}) override;
  // Records read from texts such as "10; 20"; a text with too few integers
  // gives the default (a colour: opaque black).
  math::Point2<int> get_point(const std::string& name, const math::Point2<int>& default_value,
                              const Updater& updater = {});
  math::Dimensions2<int> get_dimensions(const std::string& name, const math::Dimensions2<int>& default_value,
                                        const Updater& updater = {});
  math::Vector2<int> get_vector(const std::string& name, const math::Vector2<int>& default_value,
                                const Updater& updater = {});
  Kite::Color get_color(const std::string& name, const Kite::Color& default_value, const Updater& updater = {});

  // A holder for the group the property's value names (created when missing),
  // or empty when the group cannot be included.
  std::shared_ptr<KitePropertyHolder> child_holder(const std::string& name, const std::string& default_text);
  // New properties take their values from the parent group's, while they have
  // none of their own.
  void set_parent(const std::string& group_name, const std::string& manager_id);

  const std::string& manager_id() const { return manager_id_; }

 private:
  std::string manager_id_;
};

// Moves the property from the other properties manager (the language one when
// `into_common`, else the common one) into the holder's own, with its value.
void migrate_property(const std::string& holder_name, const std::string& property_name, bool into_common);

}  // namespace corva::kite
