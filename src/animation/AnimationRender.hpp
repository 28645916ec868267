#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "animation/Animation.hpp"
#include "corva/math/Matrix4.hpp"
#include "corva/math/Point2.hpp"
#include "corva/math/Rectangle2.hpp"

namespace Kite {
class Graphics;
class Image;
}  // namespace Kite

namespace corva::kite::a3d {

// One playing instance of a shared animation: its own clock, its place on
// the screen (position, uniform scale, horizontal mirror), its colour, an
// optional attachment to a named transformation of another instance, its
// own textures in place of the animation's, and the timed sounds of the
// animation's sound script, started and stopped as its clock passes them.
// The time is never wrapped here: callers loop with set_time(0).
class AnimationRender {
 public:
  using PlayingSound = std::pair<std::weak_ptr<Animation::SoundInfo>, std::int32_t>;

  AnimationRender() = default;
  // Starts nothing; the copy plays no sound of the original's.
  AnimationRender(const AnimationRender& other);
  AnimationRender& operator=(const AnimationRender&) = delete;
  // Fades its sounds out.
  ~AnimationRender();

  // Sounds already started keep playing.
  void set_animation(std::shared_ptr<Animation> animation) { animation_ = std::move(animation); }
  const std::shared_ptr<Animation>& animation() const { return animation_; }
  bool has_animation() const { return animation_ != nullptr; }

  // Advances the clock by dt, starting the sounds whose start time it passes
  // and releasing those whose stop time it passes.
  void update(float dt);
  // Seeks: stops every sound at once, then restarts, faded in at their
  // offsets, those that sound at t.
  void set_time(float t);
  float time() const { return time_; }
  // Ends every sound started since the last call that still sounds, fading
  // or at once.
  void stop_sounds(bool fade);

  float play_time() const;
  bool is_finished() const;

  void set_position(float x, float y) { position_ = {x, y}; }
  math::Point2<float> position() const { return position_; }
  void set_scale(float scale) { scale_ = scale; }
  float scale() const { return scale_; }
  void set_color(const Kite::Color& color) { color_ = color; }
  const Kite::Color& color() const { return color_; }
  void set_mirrored(bool mirrored) { mirrored_ = mirrored; }
  bool mirrored() const { return mirrored_; }

  // Scale (x negated when mirrored), then position, then, up the chain of
  // parents, each parent's named transformation, scale and position (never
  // its mirror).
  math::Matrix4 get_transformation() const;
  // Draws the animation at the instance's time with its own textures, which
  // the shared animation shows only for this drawing.
  void render(Kite::Graphics& g);
  // The screen box at the instance's time; (0, 0, 0, 0) without animation.
  math::Rectangle2<float> out_box() const;
  // The part of it the instance draws on (its pixels that are not wholly
  // transparent), in whole pixels; none when it draws nothing there.
  std::optional<math::Rectangle2<int>> drawn_box() const;
  // The colour 0xAARRGGBB at a point relative to the position, unscaled; 0
  // without animation. A hit is an alpha other than 0.
  std::uint32_t get_pixel(math::Point2<std::int32_t> point) const;

  // The sounds started since the last stop_sounds that had not ended at the
  // last update.
  const std::vector<PlayingSound>& playing_sounds() const { return playing_sounds_; }

  // Set directly by the users of an instance.
  AnimationRender* parent = nullptr;  // not owned
  std::string parent_object;          // a named transformation of the parent's animation
  std::int32_t draw_mode = -1;        // -1: every material's own
  std::int32_t draw_mode_filter = -1; // -1: every chunk
  bool sounds_enabled = true;         // false: set_time starts nothing
  std::map<std::string, std::shared_ptr<Kite::Image>> texture_overrides;

 private:
  void render_placed(Kite::Graphics& g, const math::Matrix4& placement, const Kite::Color& color) const;
  // Whether a looped sound of this name and start is already playing.
  bool looping_already(const Animation::SoundInfo& sound) const;
  void start_passed_sounds(float a0, float a1, float b0, float b1);
  void stop_passed_sounds(float a0, float a1, float b0, float b1);
  void forget_ended_sounds();

  float time_ = 0.0f;
  math::Point2<float> position_{0.0f, 0.0f};
  float scale_ = 1.0f;
  Kite::Color color_{255, 255, 255, 255};
  bool mirrored_ = false;
  std::shared_ptr<Animation> animation_;
  std::vector<PlayingSound> playing_sounds_;
};

}  // namespace corva::kite::a3d
