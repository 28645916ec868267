#pragma once

#include <memory>
#include <string>

#include "corva/kite/screens/PropertiesImagePushButton.hpp"
#include "gui/renderers/BasicRenderer.hpp"

namespace corva::tidewell::gui {

// The recycle bin standing in the resort scene: a push button the player
// clicks to throw away what the seller carries, drawn by the scene's
// renderer manager in depth order rather than by the widget tree. While its
// throw-in animation plays it shows the animation instead of the button.
// Main thread only.
class RecycleBinControl : public kite::PropertiesImagePushButton, public BasicRenderer {
 public:
  // Reads the skin under `skin_path` ("root/game/recycle-bin/<beach>"); a
  // missing or bad value raises the skin's error and nothing is built.
  RecycleBinControl(kite::Control& parent, const std::string& skin_path);
  ~RecycleBinControl() override;

  // Starts the throw-in animation from its beginning.
  void play_animation();
  bool is_animation_playing() const;

  // The widget tree never shows the bin: only the renderer's own drawing.
  void on_draw(Kite::Graphics& g) override;
  void on_moved() override;

  bool is_finished() const override;
  void draw(Kite::Graphics& g) override;
  void draw_under(Kite::Graphics& g) override;
  void update(float dt) override;
  bool visible_when_paused() const override;
  // The bin's ground point: its position plus its "base".
  math::Point2<int> sort_point() const override;
  math::Rectangle2<int> bounds() const override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
