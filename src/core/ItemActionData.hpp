#pragma once

namespace corva::tidewell::core {

// The data of one item action; the action's kind tells which derived type it is.
class ItemActionData {
 public:
  virtual ~ItemActionData();
};

}  // namespace corva::tidewell::core
