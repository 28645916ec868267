#pragma once

#include <memory>
#include <optional>

#include "corva/kite/screens/BasicStatic.hpp"
#include "corva/math/Point2.hpp"
#include "corva/math/Rectangle2.hpp"

namespace corva::tidewell::gui {

class ClickChainAnimationController;

// The in-game panel's view of the click chain: a progress animation scrubbed
// to the chain's level and, on its stage points, one animation per stage
// that plays while the chain stands in that stage or above. It takes no
// decisions: the desktop forwards the stage changes. Clicks pass through it.
// Main thread only.
class ClickChainViewControl : public kite::BasicStatic {
 public:
  // Reads "root/game/click-chain-view-control" of the language-independent
  // skin; missing animations draw nothing.
  ClickChainViewControl();
  ~ClickChainViewControl() override;

  // Until one is set the progress stays at its start.
  void set_controller(std::shared_ptr<ClickChainAnimationController> controller);
  void update(float dt);
  // A rise plays the new stage's animation; a fall or a repeat rewinds the
  // old stage's. Stages the skin has no animation for are ignored.
  void stage_changed(unsigned old_stage, unsigned new_stage);
  // Every stage animation back to its start, stopped.
  void reset_stages();
  // The screen point of the progress animation's tip.
  math::Point2<float> current_position() const;
  // The screen box of the gauge: the progress bar with the stages' stars;
  // none without animations.
  std::optional<math::Rectangle2<int>> gauge_box() const;

  // Stage numbers start at 1; for tests and the panel's layout.
  bool has_stage(unsigned stage) const;
  bool is_stage_playing(unsigned stage) const;
  float stage_time(unsigned stage) const;
  float progress_time() const;

  void on_draw(Kite::Graphics& g) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
