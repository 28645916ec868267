#pragma once

#include <memory>
#include <string>

#include "core/TutorialCloseEvent.hpp"

namespace corva::tidewell::core {

// One step of the tutorial as the game data describes it: its id, whether the
// buildings' items are highlighted while it shows, the event that closes it
// and the action that must be complete before it may open.
class TutorialAction {
 public:
  // open_condition: the id of the action that must be complete first, empty
  // for none.
  TutorialAction(const std::string& id, bool need_highlight_buildings_items, const std::string& open_condition,
                 const TutorialCloseEvent& close_event);
  ~TutorialAction();
  TutorialAction(const TutorialAction&) = delete;
  TutorialAction& operator=(const TutorialAction&) = delete;

  std::string id() const;
  const std::string& open_condition() const;
  bool need_highlight_buildings_items() const;
  // The seconds the action may stay open: the close event's lifetime, 0 for
  // an action that does not close on its lifetime.
  float lifetime() const;
  // Whether the event closes the action: it matches the action's close event,
  // or the action closes on its lifetime and its view closed itself.
  bool is_closed_by(const TutorialCloseEvent& event) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::core
