#pragma once

namespace Kite {
class Graphics;
}

namespace corva::kite {

class ScreenEffectControl;

// An effect played while a screen's content is hidden, as it appears or
// disappears. Every operation is empty here; an effect that does not
// override is_running ends at its screen's next per-tick step.
class ScreenEffect {
 public:
  explicit ScreenEffect(int kind) : kind_(kind) {}
  virtual ~ScreenEffect() = default;

  // The screen has ended the effect.
  virtual void on_finished() {}
  virtual void start() {}
  virtual bool is_running() { return false; }
  virtual void update(float dt) { (void)dt; }
  virtual void draw(Kite::Graphics& g) { (void)g; }

  int kind() const { return kind_; }
  ScreenEffectControl* control() const { return control_; }
  void set_control(ScreenEffectControl* control) { control_ = control; }
  // Kept by the screen that runs the effect.
  bool running() const { return running_; }
  void set_running(bool running) { running_ = running; }

 private:
  int kind_;
  ScreenEffectControl* control_ = nullptr;
  bool running_ = false;
};

}  // namespace corva::kite
