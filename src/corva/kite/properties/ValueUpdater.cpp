/*
 * Converts a property's text to T, stores the result in the target variable and then runs the
 * callback, which therefore sees the new value.
 */
#include "corva/kite/properties/ValueUpdater.hpp"

#include "corva/kite/properties/updater_conversions.hpp"

namespace corva::properties {

template <class T>
void ValueUpdater<T>::update(const std::string& text) {
  // A variable colour takes exactly three or four integers.
  std::optional<T> value = conversions::converted<T>(text, 4);
  // A rejected text keeps the target's previous value.
  if (!value) {
    return;
  }
  *target_ = *value;
  if (callback_) {
    callback_();
  }
}

// Other types do not link, as update is defined only in this source.
template class ValueUpdater<std::string>;
template class ValueUpdater<int>;
template class ValueUpdater<unsigned>;
template class ValueUpdater<float>;
template class ValueUpdater<bool>;
template class ValueUpdater<math::Point2<int>>;
template class ValueUpdater<math::Vector2<int>>;
template class ValueUpdater<math::Dimensions2<int>>;
template class ValueUpdater<Kite::Color>;

}  // namespace corva::properties
