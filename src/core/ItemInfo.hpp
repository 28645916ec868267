#pragma once

#include <string>

namespace corva::tidewell::core {

// The price list entry of one item kind.
struct ItemInfo {
  int price = 0;
  std::string minigame_base;
};

}  // namespace corva::tidewell::core
