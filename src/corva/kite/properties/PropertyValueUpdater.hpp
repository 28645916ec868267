#pragma once

#include <functional>
#include <memory>

#include "corva/kite/properties/PropertyValueUpdaterBase.hpp"

namespace corva::properties {

// Hands each converted value to a setter of the object and stores nothing. A
// record text that does not convert (a point without exactly two integers, a
// colour with fewer than three) does not call the setter.
//
// Made for std::string, const std::string&, int, float, bool and the const
// references of math::Point2<int>, math::Vector2<int>, math::Dimensions2<int>
// and Kite::Color.
template <class T>
class PropertyValueUpdater : public PropertyValueUpdaterBase {
 public:
  using Setter = std::function<void(T)>;

  explicit PropertyValueUpdater(Setter setter) : setter_(std::move(setter)) {}
  void update(const std::string& text) override;

 private:
  Setter setter_;  // never empty
};

template <class T>
std::shared_ptr<PropertyValueUpdater<T>> make_property_value_updater(typename PropertyValueUpdater<T>::Setter setter) {
  return std::make_shared<PropertyValueUpdater<T>>(std::move(setter));
}

}  // namespace corva::properties
