#pragma once

#include <memory>
#include <string>

#include "corva/kite/screens/Screen.hpp"
#include "corva/math/Point2.hpp"

namespace Kite {
class Graphics;
}

namespace corva::kite {

class BasicScreen_Impl_;
class ScreenControl;
class ScreenEffect;
class ScreenSystem;

// The base of every screen of the game: a stack screen that owns a root
// control made from its skin path, keeps the skin resources of that path
// loaded while it lives, shows a dark fill behind itself when it is modal,
// and plays an appear and a disappear effect while its content is hidden.
class BasicScreen : public screens::Screen {
 public:
  BasicScreen(ScreenSystem& system, const std::string& skin_path);
  // The given root control is taken over instead of one made from the path.
  BasicScreen(ScreenSystem& system, const std::string& skin_path, std::unique_ptr<ScreenControl> control);
  ~BasicScreen() override;

  void on_activated() override;
  void on_deactivated() override;
  void on_shown() override;
  void calculate() override;

  // Called by the screen system around attaching and detaching.
  virtual void on_before_attach();
  virtual void on_after_attach();
  virtual void on_detached();
  virtual void on_after_detach() {}
  // Called by the root control while this is the top screen.
  virtual void on_escape() {}
  virtual void on_enter() {}
  virtual void on_select() {}
  // At the end of the root control's drawing.
  virtual void on_draw(Kite::Graphics& g) { (void)g; }
  virtual void on_mouse_move(int x, int y) { (void)x, (void)y; }
  // Not owned: the screen starts, watches and finishes it.
  virtual ScreenEffect* create_appear_effect() { return nullptr; }
  virtual void on_appear_effect_finished() {}
  virtual ScreenEffect* create_disappear_effect() { return nullptr; }
  virtual void on_disappear_effect_finished() {}

  ScreenSystem& screen_system() const;
  // Raises "There is no control installed." without a root control.
  ScreenControl& control() const;
  math::Point2<int> control_dimensions() const;
  const std::string& skin_path() const;
  float fade_alpha() const;
  void set_fade_alpha(float alpha);
  // 0..255, black.
  void set_fill_alpha(int alpha);
  // The fill (modal screens only) and the root control.
  void show_content(bool show);
  void hide_content() { show_content(false); }
  void set_input_transparent(bool transparent);
  bool is_effect_shown() const;
  // Plays the disappear effect and pops the screen after it; without an
  // effect pops at once only when asked.
  void close(bool pop_when_no_effect);

 private:
  std::unique_ptr<BasicScreen_Impl_> impl_;
};

}  // namespace corva::kite
