#pragma once

#include <memory>
#include <string>

#include "corva/kite/screens/BasicSpot.hpp"
#include "corva/math/Matrix4.hpp"
#include "engine/Color.hpp"
#include "engine/Rect.hpp"

namespace Kite {
class Image;
}

namespace corva::kite {

class AnimationData;

// Plays a frame animation cut from one image: the skin's frame table of the
// image says, per frame, which rectangle to draw and where it lies in the
// frame box. The spot keeps the clock (play time, loop, direction, pause),
// picks the frame for the time and draws it plainly, through a 2-D
// transform (rotation, scale, sub-pixel position) or through a 4×4 matrix.
class AnimationSpot : public BasicSpot {
 public:
  enum Direction : int { forward = 0, backward = 1 };

  AnimationSpot();
  ~AnimationSpot() override;

  void on_draw(Kite::Graphics* g) override;
  // True when the spot stopped or its frame changed.
  bool on_update(float dt) override;
  void on_moved() override;
  void on_resized() override {}
  // A new spot made by copy_from this one; the caller owns it.
  virtual AnimationSpot* clone() const;

  // Takes the other's animation, play time, loop, additive (only on), alpha,
  // hiding, direction, size, exact position, rotation, scale and transform;
  // not its mirroring, colour or playing state.
  void copy_from(const AnimationSpot& other);

  // The image is not owned; null empties the frame table.
  void set_animation(Kite::Image* image);
  Kite::Image* image() const;
  const std::shared_ptr<AnimationData>& animation_data() const;
  bool has_animation() const;
  int frames_count() const;
  math::Point2<int> box_size() const;
  Kite::Rect box_rect() const;
  const Kite::Rect& source_rect() const;

  void set_play_time(float seconds);
  float play_time() const;
  void set_time(float seconds);
  float time() const;
  void play();
  void stop();
  void pause();
  void resume();
  bool is_playing() const;
  void set_loop(bool loop);
  bool is_loop() const;
  // Any other value than forward or backward fails the next update while playing.
  void set_direction(int direction);
  int direction() const;

  void set_hidden_when_stopped(bool hidden);
  void set_additive(bool additive);
  bool is_additive() const;
  void set_mirrored(bool mirrored);
  void set_color(const Kite::Color& color);
  const Kite::Color& color() const;
  void set_alpha(float alpha);
  float alpha() const;
  void set_rotation(float radians);
  float rotation() const;
  void set_scale(float scale);
  float scale() const;
  void set_exact_position(float x, float y);
  math::Point2<float> exact_position() const;
  void set_transform(const math::Matrix4& transform);
  const math::Matrix4& transform() const;
  // Left, top, right, bottom of the current frame on the screen; zero without one.
  math::Rectangle2<float> bounds() const;

  int current_frame() const;

  // The state; its helpers in the source file work on it directly.
  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

// Places the spot at the skin path's position and plays the image resource
// of that id with its "play_time", "loop" and "additive". A missing
// "play_time" raises, leaving the position and the image set.
void load_animation_spot(AnimationSpot& spot, const std::string& skin_path);
// The same without the position.
void load_animation_spot_animation(AnimationSpot& spot, const std::string& skin_path);

}  // namespace corva::kite
