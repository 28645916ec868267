#pragma once

#include <memory>
#include <string>

#include "corva/math/Point2.hpp"
#include "gui/controls/TutorialViewerControlBase.hpp"

namespace corva::tidewell::gui {

class TutorialBalloon;

struct TutorialSubjects;

// A tutorial action's balloon at a fixed place: pointing at the action's
// subject where the screen tells one (the panel's money, the bonus slot, a
// perk's plus), else at a screen point, else where the action's skin entry
// puts it. The arrow stands between the balloon's tail and the subject and
// goes while the subject needs nothing. Over a running level the balloon
// keeps to the scene below the panel and hangs on a side of its tail that
// leaves free what the player may click next, its tail over the subject or
// moved along it, changing sides when something to click comes up under it;
// on a card that allows it, where it would hide something essential, it
// stands by the subject, past the card's edge if need be. The action may restrict the mouse to one
// rectangle of the screen: every mouse event outside it is swallowed (a
// press on the balloon is still heard as read), so the player can only do
// what the step asks.
class TutorialViewerControl : public TutorialViewerControlBase {
 public:
  // subjects: what the screen tells, for a balloon shown over it; null
  // elsewhere. The anchor is a point of the screen.
  explicit TutorialViewerControl(std::shared_ptr<const TutorialSubjects> subjects = nullptr);
  explicit TutorialViewerControl(const math::Point2<int>& anchor,
                                 std::shared_ptr<const TutorialSubjects> subjects = nullptr);
  ~TutorialViewerControl() override;

  void update(float dt) override;
  void show(const std::string& action_id) override;
  void close() override;
  bool is_closed() const override;

  kite::EventCatch do_catch_event(kite::events::Event& event) override;
  kite::EventProcessed do_process_event(kite::events::Event& event) override;
  void on_draw(Kite::Graphics& g) override;
  void on_resized() override;

  const TutorialBalloon& balloon() const override;
  // Left, top, right, bottom; all 0 without a restriction.
  struct RestrictBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
  };
  RestrictBox restrict_box() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
