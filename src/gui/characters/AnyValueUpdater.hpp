#pragma once

#include <functional>
#include <string>
#include <utility>

#include "corva/kite/properties/PropertyValueUpdaterBase.hpp"

namespace corva::tidewell::gui {

// Hands a property's value text, with a key of the owner's choice, to a
// function: one function can then serve the properties of many keys (a
// character's spots, each bound by its spot id).
template <class Key>
class AnyValueUpdater : public properties::PropertyValueUpdaterBase {
 public:
  using Function = std::function<void(const Key& key, const std::string& text)>;

  AnyValueUpdater(Key key, Function function) : key_(std::move(key)), function_(std::move(function)) {}

  void update(const std::string& text) override {
    if (function_) function_(key_, text);
  }

 private:
  Key key_;
  Function function_;
};

}  // namespace corva::tidewell::gui
