#pragma once

#include <functional>
#include <memory>

#include "corva/kite/screens/BasicScreen.hpp"
#include "engine/Color.hpp"

namespace Kite {
class Image;
}

namespace corva::kite {

namespace a3d {
class Animation;
}
class LogoFaderObject;

// Shows logos one after another over a plain background, each fading in,
// staying and fading out, then reports that it is done. A click or a key
// skips the rest while skipping is allowed. The sequence moves one frame
// step per tick, and only after a drawing since the last step.
class LogoFaderScreen : public BasicScreen {
 public:
  explicit LogoFaderScreen(ScreenSystem& system);
  ~LogoFaderScreen() override;

  void calculate() override;
  void on_draw(Kite::Graphics& g) override;

  void add_logo(std::shared_ptr<LogoFaderObject> logo);
  void add_image_logo(std::shared_ptr<Kite::Image> image);
  void add_a3d_logo(std::shared_ptr<a3d::Animation> animation);
  void set_show_time(float seconds);
  void set_fade_time(float seconds);
  float fade_time() const;
  void set_frame_step(float seconds);
  // Runs after the last logo, after a skip and at every tick without logos.
  void set_finished_callback(std::function<void()> callback);
  void set_skippable(bool skippable);
  void disable_skip() { set_skippable(false); }
  void set_background_color(const Kite::Color& color);

  // Empties the sequence and reports the end, unless skipping is disabled.
  void skip();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::kite
