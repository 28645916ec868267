#pragma once

#include <memory>
#include <string>

#include "gui/controls/TutorialViewerControlBase.hpp"

namespace corva::tidewell::logic {
class Obj;
}

namespace corva::tidewell::gui {

class TutorialBalloon;

// A tutorial action's balloon pointing at a game object (a customer, a piece
// of litter) and following it while it moves. It restricts no input, and
// closes itself at once when the object leaves the game.
class TutorialTrackingViewerControl : public TutorialViewerControlBase {
 public:
  explicit TutorialTrackingViewerControl(const std::shared_ptr<logic::Obj>& object);
  ~TutorialTrackingViewerControl() override;

  void update(float dt) override;
  // Raises "Attempt to taka position for expired tutorial tracking object"
  // when the object has already gone.
  void show(const std::string& action_id) override;
  void close() override;
  bool is_closed() const override;

  kite::EventCatch do_catch_event(kite::events::Event& event) override;
  kite::EventProcessed do_process_event(kite::events::Event& event) override;
  void on_draw(Kite::Graphics& g) override;
  void on_resized() override;

  const TutorialBalloon& balloon() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
