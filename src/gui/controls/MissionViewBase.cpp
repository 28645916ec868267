/*
 * Attaches a mission view to its parent and keeps the session pointer for subclasses, without
 * owning it.
 */
#include "gui/controls/MissionViewBase.hpp"

namespace corva::tidewell::gui {

MissionViewBase::MissionViewBase(int view_kind, kite::Control* parent, core::Session* session,
                                 std::shared_ptr<logic::MissionBase> mission)
    : session_(session) {
  (void)view_kind, (void)mission;
  // A null parent leaves the view unattached.
  if (parent != nullptr) parent->add_child(*this);
}

MissionViewBase::~MissionViewBase() = default;

core::Session* MissionViewBase::session() const { return session_; }

}  // namespace corva::tidewell::gui
