#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/TutorialViewBase.hpp"
#include "corva/math/Rectangle2.hpp"

namespace corva::tidewell::core {
class TutorialManager;
}

namespace corva::tidewell::gui {

class ScreenSystem;
class TutorialViewerControlBase;

struct TutorialSubjects;

// The tutorial manager's view: one balloon control per shown action, laid
// over the screen on top of the stack (as large as that screen's root),
// updated every frame, flown off when the manager closes the action and
// dropped once it has gone. The screen system's tooltips keep off the
// balloons that show. A balloon whose
// screen a card covers waits hidden, neither moving nor counting down, until
// the card has closed; one that opens while something speaks over the level
// (a mini-game) waits so until it has done, and one shown before that lies
// over it waits out of sight while it does; one whose object leaves its hint
// is taken back from the manager. A control is never destroyed while its own click is being
// handled: dropped controls are released at the next update.
class TutorialViewerController : public core::TutorialViewBase {
 public:
  // With true the level highlights the buildings' items, with false it stops.
  using HighlightCallback = std::function<void(bool)>;

  explicit TutorialViewerController(ScreenSystem& screen_system);
  ~TutorialViewerController() override;

  // A new controller becomes the view of the session's tutorial manager,
  // which shows on the screen system's top screen; nothing without a session.
  static void install(ScreenSystem& screen_system);
  // The controller the manager shows through; null when it has none.
  static std::shared_ptr<TutorialViewerController> installed_in(const core::TutorialManager& manager);

  // Takes every shown action off the screen at once, without a flight.
  void reset() override;
  void update(float seconds) override;
  // Each show answers true; an action already shown is replaced at once.
  bool show_at(const std::string& action_id, const math::Point2<int>& screen_point) override;
  bool show_for(const std::string& action_id, const std::shared_ptr<logic::Obj>& object) override;
  bool show(const std::string& action_id) override;
  // Starts the flight off; the action stays shown until it has ended.
  void hide(const std::string& action_id) override;
  bool is_shown(const std::string& action_id) override;
  // Out of sight for now: held back while something speaks over the level,
  // or waiting under a card.
  bool is_waiting(const std::string& action_id) override;

  // Set by a level while it runs; empty when none runs.
  void set_highlight_callback(HighlightCallback callback);
  // What a level tells of its objects while it runs; empty when none runs.
  void set_subjects(const TutorialSubjects& subjects);
  // What a card tells the balloons shown over it, held weakly: the card
  // empties it as it goes, for a balloon that outlives it.
  void add_card_subjects(const std::shared_ptr<TutorialSubjects>& subjects);

  // The control showing the action, null when none.
  std::shared_ptr<TutorialViewerControlBase> control(const std::string& action_id) const;
  // What the arrows of the balloons shown point at, on the screen.
  std::vector<math::Rectangle2<int>> arrow_subjects() const;

 private:
  bool show_control(const std::string& action_id, const std::shared_ptr<TutorialViewerControlBase>& control);

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
