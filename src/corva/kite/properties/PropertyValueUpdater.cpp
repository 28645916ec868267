/*
 * Converts a property's text to the setter's value type and calls the setter only when the
 * conversion yields a value. Reference and const are stripped from T first, since std::optional
 * cannot hold a reference.
 */
#include "corva/kite/properties/PropertyValueUpdater.hpp"

#include <limits>
#include <type_traits>

#include "corva/kite/properties/updater_conversions.hpp"

namespace corva::properties {

template <class T>
void PropertyValueUpdater<T>::update(const std::string& text) {
  // A colour for a setter takes three or more integers.
  const auto most = std::numeric_limits<std::size_t>::max();
  if (auto value = conversions::converted<std::remove_cvref_t<T>>(text, most)) {
    setter_(*value);
  }
}

// The body of update is visible only here, so another T needs its own line to link.
template class PropertyValueUpdater<std::string>;
template class PropertyValueUpdater<const std::string&>;
template class PropertyValueUpdater<int>;
template class PropertyValueUpdater<float>;
template class PropertyValueUpdater<bool>;
template class PropertyValueUpdater<const math::Point2<int>&>;
template class PropertyValueUpdater<const math::Vector2<int>&>;
template class PropertyValueUpdater<const math::Dimensions2<int>&>;
template class PropertyValueUpdater<const Kite::Color&>;

}  // namespace corva::properties
