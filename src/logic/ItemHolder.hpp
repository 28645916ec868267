#pragma once

#include "logic/ItemSystem.hpp"

namespace corva::tidewell::logic {

// What holds items: buildings and the characters (seller, cleaners,
// customers). Its item system has no capacity limit until one is set.
class ItemHolder {
 public:
  ItemHolder();
  ItemHolder(const ItemHolder&) = delete;
  ItemHolder& operator=(const ItemHolder&) = delete;
  virtual ~ItemHolder();

  ItemSystem& items();
  const ItemSystem& items() const;
  void set_capacity(int capacity);

 private:
  ItemSystem items_;
};

}  // namespace corva::tidewell::logic
