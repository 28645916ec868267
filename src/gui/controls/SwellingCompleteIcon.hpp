#pragma once

#include <memory>

#include "corva/kite/particles/ParticleManager.hpp"
#include "corva/math/Dimensions2.hpp"
#include "corva/math/Point2.hpp"

namespace Kite {
class Graphics;
class MemoryImage;
}  // namespace Kite

namespace corva::tidewell::gui {

// The check icon of a finished task: once started it is shown, swells to
// 1.3 times its size and back once, in steps of "app/@dt", drawn scaled
// about its centre, and at the end bursts "root/particles/mission-task-complete"
// from its centre.
class SwellingCompleteIcon {
 public:
  void set_picture(std::shared_ptr<Kite::MemoryImage> picture);
  void set_position(const math::Point2<int>& position);
  const math::Point2<int>& position() const { return position_; }
  // No picture is of no size.
  math::Dimensions2<int> size() const;

  void start();
  void update(float dt);
  // The icon once started, then the burst.
  void draw(Kite::Graphics& g);

  bool is_shown() const { return shown_; }
  bool is_swelling() const { return swelling_; }
  float scale() const { return scale_; }
  bool has_particles() const { return particles_.has_emitters(); }

 private:
  void end_swell();

  std::shared_ptr<Kite::MemoryImage> picture_;
  math::Point2<int> position_;
  float scale_ = 1.0f;
  float speed_ = 0.0f;
  float time_ = 0.0f;
  bool shown_ = false;
  bool swelling_ = false;
  kite::ParticleManager particles_;
};

}  // namespace corva::tidewell::gui
