#pragma once

#include <memory>

#include "gui/renderers/CustomerImageRendererLink.hpp"
#include "logic/GameActionListener.hpp"

namespace corva::tidewell::gui {

// The icon of the bonus a customer brings, from the customer's appearance
// until it heads for the cloakroom. It finishes when the customer is gone.
class CustomerBonusRendererLink : public CustomerImageRendererLink, public logic::GameActionListener {
 public:
  explicit CustomerBonusRendererLink(const std::shared_ptr<logic::Customer>& customer);
  ~CustomerBonusRendererLink() override;

  void on_game_action(const logic::GameAction& action) override;
  bool is_finished() override { return !customer(); }
};

}  // namespace corva::tidewell::gui
