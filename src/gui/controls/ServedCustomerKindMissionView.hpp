#pragma once

#include <memory>
#include <string>

#include "gui/controls/SingleTaskMissionView.hpp"

namespace corva::tidewell::gui {

// The customers of one kind still to serve, with the kind's icon.
class ServedCustomerKindMissionView : public SingleTaskMissionView {
 public:
  static const std::string skin_id;

  // A mission of another class raises the invalid-mission error.
  ServedCustomerKindMissionView(int view_kind, kite::Control* parent, core::Session* session,
                               const std::shared_ptr<logic::MissionBase>& mission);
};

}  // namespace corva::tidewell::gui
