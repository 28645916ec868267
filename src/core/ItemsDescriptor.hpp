#pragma once

#include <memory>
#include <string>

#include "logic/ItemKind.hpp"

namespace corva::tidewell::core {

// The price list of the item kinds: a price and a mini-game base for each of
// the 21 kinds, read from "root/items/" + kind name of the "items" document.
class ItemsDescriptor {
 public:
  ItemsDescriptor();
  ~ItemsDescriptor();
  ItemsDescriptor(const ItemsDescriptor&) = delete;
  ItemsDescriptor& operator=(const ItemsDescriptor&) = delete;

  // Reads every kind; a kind without node gets price 0 and no mini-game base.
  // A price that is not a plain decimal number throws boost::bad_lexical_cast.
  // Answers true.
  bool load();
  void load_item(logic::ItemKind kind);

  // Both raise std::runtime_error for a kind without record.
  int price(logic::ItemKind kind) const;
  const std::string& minigame_base(logic::ItemKind kind) const;

  class Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::core
