#pragma once

#include <memory>

#include "gui/screens/BasicModalScreen.hpp"

namespace corva::kite {
class ListBox;
class StringPushButton;
}  // namespace corva::kite

namespace corva::tidewell::gui {

// Lists the player profiles by name with the last logged-in one selected, and
// lets the player log one in, create a new one or remove one after a
// question. The list appears once the "Players" resource group has loaded, in
// the screen's first updates.
class SelectPlayerScreen : public BasicModalScreen {
 public:
  explicit SelectPlayerScreen(ScreenSystem& system);
  ~SelectPlayerScreen() override;

  // Enables ok and remove by the list's selection, then loads.
  void calculate() override;
  // Enter and the ok button log the selected profile in.
  void on_enter() override;
  // Escape leaves without a change.
  void on_escape() override;

  // Null until the resource group has loaded.
  kite::ListBox* list() const;
  kite::StringPushButton& ok_button() const;
  kite::StringPushButton& new_player_button() const;
  kite::StringPushButton& remove_player_button() const;

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

std::unique_ptr<SelectPlayerScreen> create_select_player_screen(ScreenSystem& system);

}  // namespace corva::tidewell::gui
