#pragma once

#include <functional>
#include <memory>

#include "corva/kite/properties/PropertyValueUpdaterBase.hpp"

namespace corva::properties {

// Writes each converted value into a variable of the object and then tells the
// object through the optional callback. A text that does not convert (a point
// without exactly two integers, a colour without three or four) changes
// nothing and calls nothing.
//
// Made for std::string, int, unsigned, float, bool, math::Point2<int>,
// math::Vector2<int>, math::Dimensions2<int> and Kite::Color.
template <class T>
class ValueUpdater : public PropertyValueUpdaterBase {
 public:
  ValueUpdater(T* target, std::function<void()> callback) : target_(target), callback_(std::move(callback)) {}
  void update(const std::string& text) override;

 private:
  T* target_;  // must outlive the updater
  std::function<void()> callback_;
};

template <class T>
std::shared_ptr<ValueUpdater<T>> make_value_updater(T* target, std::function<void()> callback = {}) {
  return std::make_shared<ValueUpdater<T>>(target, std::move(callback));
}

}  // namespace corva::properties
