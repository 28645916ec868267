#pragma once

#include <functional>
#include <string>
#include <tuple>
#include <utility>

#include "corva/kite/properties/PropertyValueUpdaterBase.hpp"

namespace corva::tidewell::gui {

// Hands a property's value text, with keys of the owner's choice, to a
// function: one function can then serve the properties of many keys (a
// character's spots, each bound by its spot id; a building's item buttons,
// bound by the item and the building).
template <class... Keys>
class AnyValueUpdater : public properties::PropertyValueUpdaterBase {
 public:
  using Function = std::function<void(const Keys&... keys, const std::string& text)>;

  AnyValueUpdater(Keys... keys, Function function) : keys_(std::move(keys)...), function_(std::move(function)) {}

  void update(const std::string& text) override {
    if (!function_) return;
    std::apply([&](const Keys&... keys) { function_(keys..., text); }, keys_);
  }

 private:
  std::tuple<Keys...> keys_;
  Function function_;
};

template <class First, class Second>
using AnyValueUpdater2Arg = AnyValueUpdater<First, Second>;

}  // namespace corva::tidewell::gui
