/*
 * Pairs a weakly held info with a function and passes both the info and the raw text to it.
 */
#include "core/ItemUpdater.hpp"

namespace corva::tidewell::core {

ItemUpdater::ItemUpdater(std::weak_ptr<ItemInfo> info, Function function)
    : info_(std::move(info)), function_(std::move(function)) {}

void ItemUpdater::update(const std::string& text) {
  if (function_) {
    function_(info_, text);
  }
}

}  // namespace corva::tidewell::core
