#pragma once

#include <memory>
#include <string>

#include "corva/kite/screens/Control.hpp"

namespace Kite {
class Image;
}

namespace corva::kite {

namespace a3d {
class AnimationRender;
}
class BasicScreen;

// The root control of a base screen: it draws the screen's background (an
// animation or an image named in the skin), passes the screen-level key,
// select, mouse-move and drawing hooks to its screen, consumes every event
// while its screen is on top or modal, centres itself for modal screens and
// makes the screen's inactive-screen drawer when the skin asks for one.
class ScreenControl : public Control {
 public:
  ScreenControl(const std::string& skin_path, BasicScreen& screen);
  ~ScreenControl() override;

  EventCatch do_catch_event(events::Event& event) override;
  EventProcessed do_process_event(events::Event& event) override;
  void on_update(float dt) override;
  void on_draw(Kite::Graphics& g) override;
  void on_mouse_move(int x, int y) override;

  BasicScreen& screen() const;
  const std::string& skin_path() const;
  // Nothing is loaded again.
  void set_skin_path(const std::string& path);
  void set_centered(bool centered);
  bool is_centered() const;
  void set_background_image(Kite::Image* image);
  Kite::Image* background_image() const;
  const std::shared_ptr<a3d::AnimationRender>& background_animation() const;
  void enable_inactive_drawer();
  void disable_inactive_drawer();
  // While set the content is drawn even under the inactive drawer: a
  // picture of the covered screen must show the screen, not nothing.
  void set_taking_picture(bool taking);

 private:
  void draw_content(Kite::Graphics& g);

  class Impl;
  std::unique_ptr<Impl> impl_;
};

// Whether the control hangs under the root control of its screen system's
// top screen; false for a control under no screen root.
bool is_in_top_screen(const Control& control);

}  // namespace corva::kite
