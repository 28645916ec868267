#pragma once

#include <memory>
#include <string>

#include "gui/controllers/SubjectSpecialActionControllerBase.hpp"

namespace corva::tidewell::logic {
class Building;
class Customer;
}  // namespace corva::tidewell::logic

namespace corva::tidewell::gui {

// The aquapark ride: the customer, showing its aquapark action, slides from
// where it stands to the ride's finish point in one play of that action, and
// is then set down at a second point. Both points are offsets from the
// building's place, read once when the controller is made from the beach's
// section of the building in the "customer-special-actions" document
// ("finish_offset", "finish_move"); "top_level" (kept live) draws the
// customer above the scene during the slide. The arrival ends the action.
class AquaparkCustomerSpecialActionController : public SubjectSpecialActionControllerBase {
 public:
  AquaparkCustomerSpecialActionController(const std::shared_ptr<logic::Customer>& customer,
                                          const logic::Building& building, const std::string& beach_id);
  // A ride given up before its arrival gives the customer its speed and
  // layer back, and never reports a finish.
  ~AquaparkCustomerSpecialActionController() override;

  void start() override;

 private:
  struct Impl;
  std::shared_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
