#pragma once

#include <memory>
#include <string>

#include "corva/math/Point2.hpp"
#include "gui/controls/TutorialViewerControlBase.hpp"

namespace corva::tidewell::gui {

class TutorialBalloon;

// A tutorial action's balloon at a fixed place: where the action's skin
// entry puts it, or pointing at a screen point. The action may restrict the
// mouse to one rectangle of the screen: every mouse event outside it is
// swallowed (a press on the balloon is still heard as read), so the player
// can only do what the step asks.
class TutorialViewerControl : public TutorialViewerControlBase {
 public:
  TutorialViewerControl();
  explicit TutorialViewerControl(const math::Point2<int>& anchor);
  ~TutorialViewerControl() override;

  void update(float dt) override;
  void show(const std::string& action_id) override;
  void close() override;
  bool is_closed() const override;

  kite::EventCatch do_catch_event(kite::events::Event& event) override;
  kite::EventProcessed do_process_event(kite::events::Event& event) override;
  void on_draw(Kite::Graphics& g) override;
  void on_resized() override;

  const TutorialBalloon& balloon() const;
  // Left, top, right, bottom; all 0 without a restriction.
  struct Box {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
  };
  Box restrict_box() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
