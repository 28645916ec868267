#pragma once

#include <memory>
#include <string>

#include "corva/kite/screens/Control.hpp"

namespace corva::kite {

class AnimationSpot;

// A control that shows one animation spot, loaded from the skin or set up
// by its owner, which advances it through update.
class StaticAnimation : public Control {
 public:
  StaticAnimation();
  // Loads the spot from the skin path, keeping what loaded before an error.
  StaticAnimation(Control& parent, const std::string& skin_path);
  explicit StaticAnimation(const std::string& skin_path);
  ~StaticAnimation() override;

  void on_draw(Kite::Graphics& g) override;

  void set_animation(Kite::Image* image);
  bool has_animation() const;
  void set_play_time(float seconds);
  float play_time() const;
  void set_time(float seconds);
  float time() const;
  void set_loop(bool loop);
  bool is_loop() const;
  // Switches additive drawing on; the argument is kept for the callers' sake.
  void set_additive(bool additive);
  bool is_additive() const;
  void set_hidden_when_stopped(bool hidden);
  bool is_playing() const;
  void pause();
  void resume();
  void play();
  void stop();
  // Scales about the frame box centre, keeping the scaled box's top-left
  // corner at the control's origin.
  void set_scale(float scale);
  float scale() const;
  void update(float dt);
  // Gives the other spot this one's image, loop, play time and additive flag.
  void copy_to(AnimationSpot& other) const;
  const std::shared_ptr<AnimationSpot>& spot() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::kite
