/*
 * Holds one tutorial step's fixed data and decides which reported events close it. The values are
 * set once in the constructor, and the methods just read them. Both lifetime() and is_closed_by()
 * rest on the stored close event, whose data may be empty.
 */
#include "core/TutorialAction.hpp"

namespace corva::tidewell::core {

struct TutorialAction::Impl {
  std::string id;
  bool need_highlight_buildings_items;
  TutorialCloseEvent close_event;
  std::string open_condition;
};

TutorialAction::TutorialAction(const std::string& id, bool need_highlight_buildings_items,
                               const std::string& open_condition, const TutorialCloseEvent& close_event)
    : impl_(new Impl{id, need_highlight_buildings_items, close_event, open_condition}) {}

TutorialAction::~TutorialAction() = default;

std::string TutorialAction::id() const { return impl_->id; }

const std::string& TutorialAction::open_condition() const { return impl_->open_condition; }

bool TutorialAction::need_highlight_buildings_items() const { return impl_->need_highlight_buildings_items; }

// Only the data of a lifetime close event reads a lifetime; every other
// kind's stays 0.
float TutorialAction::lifetime() const {
  const std::shared_ptr<TutorialCloseEventData> data = impl_->close_event.data;
  return data ? data->lifetime() : 0;
}

// An action of kind lifetime (13) does not match a self-closed event (16) by kind, so that pair is
// let through separately; the reverse pair is not.
bool TutorialAction::is_closed_by(const TutorialCloseEvent& event) const {
  const bool matches = impl_->close_event.matches(event);
  const bool self_closed_while_timed = impl_->close_event.kind == close_event_lifetime && event.kind == close_event_self_closed;
  return matches || self_closed_while_timed;
}

}  // namespace corva::tidewell::core
