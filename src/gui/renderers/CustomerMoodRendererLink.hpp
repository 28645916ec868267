#pragma once

#include <memory>

#include "gui/renderers/CustomerImageRendererLink.hpp"
#include "logic/GameActionListener.hpp"

namespace corva::kite {
class Control;
class KitePropertyHolder;
}  // namespace corva::kite

namespace corva::tidewell::gui {

// The smile of the customer's mood, shown when the customer leaves the beach.
// As a listener it reacts to nothing and finishes when the customer is gone.
class CustomerMoodRendererLink : public CustomerImageRendererLink, public logic::GameActionListener {
 public:
  CustomerMoodRendererLink(kite::Control& desktop, const std::shared_ptr<logic::Customer>& customer);
  ~CustomerMoodRendererLink() override;

  // Takes the smile of the customer's current mood and shows it for good.
  void show_mood();

  void on_game_action(const logic::GameAction&) override {}
  bool is_finished() override { return !customer(); }

 private:
  std::unique_ptr<kite::KitePropertyHolder> holder_;
};

}  // namespace corva::tidewell::gui
