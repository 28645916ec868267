#pragma once

#include <memory>

#include "logic/CountMission.hpp"
#include "logic/ItemKind.hpp"

namespace corva::tidewell::logic {

// Have customers take a number of items of one kind; the count stops at the
// target.
class TookItemMission : public CountMission {
 public:
  // The level data passes the kind as read, -1 for none.
  TookItemMission(int item_kind, unsigned target);
  ~TookItemMission() override;

  void process_actions(const GameAction* actions, int n) override;

  ItemKind item_kind() const;
  unsigned taken() const { return count(); }

 private:
  ItemKind item_kind_;
};

}  // namespace corva::tidewell::logic
