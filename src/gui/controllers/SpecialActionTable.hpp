#pragma once

#include <functional>
#include <memory>

namespace corva::tidewell::logic {
class Subject;
}

namespace corva::tidewell::gui {

class SubjectSpecialActionControllerBase;

// The running scripted actions of a group of characters, at most one per
// character, as the action controllers keep them. Each stored action is
// named by a start number; its finish marks that number ended, and the
// entry is forgotten at the next clean-up, never while the table is walked,
// and never in place of a later action of the same character. Entries are
// kept in the order of the characters' serials, so updates run in the same
// order on every run; the entry of a character that is gone is forgotten
// without its finish. Game thread only.
class SpecialActionTable {
 public:
  using Controller = std::shared_ptr<SubjectSpecialActionControllerBase>;

  SpecialActionTable();
  // Releases every controller without stopping it.
  ~SpecialActionTable();
  SpecialActionTable(const SpecialActionTable&) = delete;
  SpecialActionTable& operator=(const SpecialActionTable&) = delete;

  // Called once when a stored action ends, with its character.
  using Finish = std::function<void(const std::weak_ptr<logic::Subject>& subject)>;

  // Holds the character in place for the duration (a
  // FreezeSubjectSpecialActionController) after make_room; false, with
  // nothing started, when a non-interruptible action keeps running.
  bool start_hold(const std::shared_ptr<logic::Subject>& subject, float duration, bool interruptible,
                  Finish on_end);
  // Stops whatever action the character runs (end_running), then stores and
  // starts the controller as its interruptible action.
  void start_replacing(const std::shared_ptr<logic::Subject>& subject, Controller controller, Finish on_end);

  // Stops the character's running action so that a new one may start: an
  // interruptible action is stopped (its finish runs). False when a
  // non-interruptible action keeps running. An action that stopping does not
  // end (a ride) stays in the table until it is replaced.
  bool make_room(const logic::Subject& subject);
  // Stops the character's running action whether it may be interrupted or
  // not, for an action that replaces it without asking.
  void end_running(const logic::Subject& subject);
  // make_room, then the entry is forgotten whatever it reported: a
  // non-interruptible action goes without its finish.
  void remove(const logic::Subject& subject);

  // Advances every running action; ended ones are forgotten afterwards.
  // Raises "Attempt to update invalid controller" for an entry without one.
  void update(float dt);

  bool has(const logic::Subject& subject) const;
  bool is_interruptible(const logic::Subject& subject) const;
  // Empty when the character has no entry.
  Controller controller_of(const logic::Subject& subject) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
