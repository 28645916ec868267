#pragma once

#include <functional>
#include <memory>
#include <string>

#include "corva/math/Point2.hpp"

namespace corva::tidewell::core {
class Session;
}

namespace corva::tidewell::logic {
class Obj;
}

namespace corva::tidewell::gui {

// The level's asks for tutorial hints. The tutorial manager opens one hint
// at a time on a screen and refuses any other meanwhile; a hint refused
// because another is open (or because it shows already, about another
// object: the goal about a guest who walks off) waits here and is asked
// again once none is, while its reason still holds (the guest still waits,
// the litter still lies), and is forgotten once it does not. Hints that
// wait are asked in the tutorial document's order, so that hints asked at
// one moment show one after the other in that order. The manager's own
// rules decide every ask: a hint whose lesson the player has done
// meanwhile completes without showing.
class TutorialRequests {
 public:
  // Whether what a hint is about still holds.
  using Reason = std::function<bool()>;
  // Whether an object is still what its hint is about.
  using Presence = std::function<bool(const logic::Obj&)>;

  explicit TutorialRequests(core::Session& session);
  ~TutorialRequests();
  TutorialRequests(const TutorialRequests&) = delete;
  TutorialRequests& operator=(const TutorialRequests&) = delete;

  // The hint where its own layout puts it, attached to the object, or at a
  // screen point; an empty reason always holds. A hint attached to an
  // object holds while the object is what the hint is about, as the level
  // tells it (else while it is in the game).
  void ask(const std::string& action_id, Reason reason = {});
  void ask_for(const std::string& action_id, const std::shared_ptr<logic::Obj>& object, Reason reason = {});
  void ask_at(const std::string& action_id, const math::Point2<int>& point, Reason reason = {});
  // Set by the level while it runs.
  void set_presence(Presence presence);

  // Asks the hints that wait, while none is open.
  void update();
  // Whether the hint waits to be asked again.
  bool waits(const std::string& action_id) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
