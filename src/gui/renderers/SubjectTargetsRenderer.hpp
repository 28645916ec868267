#pragma once

#include <memory>

#include "gui/renderers/BasicRenderer.hpp"

namespace corva::tidewell::gui {

class SubjectTrajectoryControllerBase;

// The seller's queue of walking targets: a numbered marker ("1", "2", ...)
// over a background image at every target the player queued. The markers are
// rebuilt only when the number of targets changes.
class SubjectTargetsRenderer : public BasicRenderer {
 public:
  SubjectTargetsRenderer();
  ~SubjectTargetsRenderer() override;

  void set_controller(const std::shared_ptr<SubjectTrajectoryControllerBase>& controller);

  bool is_finished() const override { return false; }
  void draw(Kite::Graphics& g) override;
  void draw_under(Kite::Graphics&) override {}
  void update(float dt) override;
  bool visible_when_paused() const override { return true; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
