#pragma once

#include <memory>
#include <string>

#include "gui/controls/TutorialViewerControlBase.hpp"

namespace corva::tidewell::logic {
class Obj;
}

namespace corva::tidewell::gui {

class TutorialBalloon;

struct TutorialSubjects;

// A tutorial action's balloon pointing at a game object (a customer, a piece
// of litter) and following it while it moves. Where the level gives the
// object's box, the balloon lies clear of it above or below, its tail over
// the object's figure: an arrow's length off the box's edge with the arrow
// between them pointing at what the hint is about (the object, or the order
// balloon over a guest), or, where no arrow stands on that side, on the
// figure's edge. It hangs on the side of the tail that keeps it on the
// screen and off what the player may click next (the action's own side
// first), its tail under the object's point or, where that covers
// something, by the figure's side, or, closer, on the figure itself with the
// arrow on the figure's other side; where every way covers something, the
// one covering least. It stays wholly on the screen while it follows, restricts
// no input, and closes itself at once when the object leaves the game.
class TutorialTrackingViewerControl : public TutorialViewerControlBase {
 public:
  // subjects: what the running level tells of its objects, read at every
  // update; may be null.
  TutorialTrackingViewerControl(const std::shared_ptr<logic::Obj>& object,
                                std::shared_ptr<const TutorialSubjects> subjects = nullptr);
  ~TutorialTrackingViewerControl() override;

  void update(float dt) override;
  // Raises "Attempt to taka position for expired tutorial tracking object"
  // when the object has already gone.
  void show(const std::string& action_id) override;
  void close() override;
  bool is_closed() const override;
  // The object has gone, or the level says it is no longer what the hint is
  // about.
  bool subject_gone() const override;

  kite::EventCatch do_catch_event(kite::events::Event& event) override;
  kite::EventProcessed do_process_event(kite::events::Event& event) override;
  void on_draw(Kite::Graphics& g) override;
  void on_resized() override;

  const TutorialBalloon& balloon() const override;
  // The object it follows; empty once that has gone.
  std::shared_ptr<logic::Obj> object() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
