#pragma once

#include <functional>
#include <memory>
#include <string>

#include "corva/kite/properties/PropertyValueUpdaterBase.hpp"

namespace corva::tidewell::core {

struct ItemInfo;

// Carries a property of an item kind's record into its ItemInfo. It holds the
// info weakly: the function locks it before writing.
class ItemUpdater : public properties::PropertyValueUpdaterBase {
 public:
  using Function = std::function<void(const std::weak_ptr<ItemInfo>&, const std::string&)>;

  ItemUpdater(std::weak_ptr<ItemInfo> info, Function function);
  // Calls the function with the info and the text; nothing without function.
  void update(const std::string& text) override;

 private:
  std::weak_ptr<ItemInfo> info_;
  Function function_;
};

}  // namespace corva::tidewell::core
