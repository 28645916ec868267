#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gui/controllers/SubjectSpecialActionControllerBase.hpp"

namespace corva::tidewell::logic {
class Customer;
}

namespace corva::tidewell::gui {

class SpriteRendererLink;

// The rides of the bathing and rolling buildings: the customer, showing the
// ride's action, goes from the ride's start position to its finish
// position at the ride's speed, with the ride's extra pictures drawn over
// it. The ride is named after the customer's action when the controller is
// made; its section of the beach in the "customer-special-actions" document
// gives "start_position", "finish_position" and "top_level" (all kept live)
// and the numbered "additional-sprites/sprite.NNNNN" groups, read up to the
// first that has no picture. The arrival ends the action; the customer stays
// at the finish position.
class ComplexCustomerSpecialActionController : public SubjectSpecialActionControllerBase {
 public:
  ComplexCustomerSpecialActionController(const std::shared_ptr<logic::Customer>& customer,
                                         const std::string& beach_id, float speed);
  // A ride given up before its arrival takes its pictures away and gives the
  // customer its speed and layer back, and never reports a finish.
  ~ComplexCustomerSpecialActionController() override;

  void start() override;

  // The extra pictures drawn with the customer now.
  const std::vector<std::shared_ptr<SpriteRendererLink>>& additional_sprites() const;

 private:
  struct Impl;
  std::shared_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
