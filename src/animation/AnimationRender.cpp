/*
 * Places, draws and measures one instance of a shared animation and keeps its sounds in step with
 * its clock. get_transformation supplies the matrix for drawing and for both boxes, and drawn_box
 * draws through the same path as render to see which pixels are covered. update turns each clock
 * step into time spans and starts, stops and forgets sounds by them, while set_time jumps and
 * rebuilds the list of playing sounds. The animation object is shared, so its textures and current
 * time are only borrowed during a call.
 */
#include "animation/AnimationRender.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "animation/Object.hpp"
#include "animation/SoundLayer.hpp"
#include "corva/ProfileScope.hpp"
#include "engine/Graphics.hpp"
#include "engine/MemoryImage.hpp"
#include "platform/crt_random.hpp"

namespace corva::kite::a3d {

namespace {

constexpr double fade_step = 0.008;
// A box larger than this is no picture on any screen: nothing is drawn to
// find what of it shows.
constexpr int max_drawn_side = 4096;

// Half-open, so a time on the border of two steps counts once: with steps 0 to 0.5 and 0.5 to 1, a
// sound at 0.5 belongs to the second alone.
bool in_span(float value, float from, float to) { return from <= value && value < to; }

// A variant picked at random with the C runtime's generator, as the sound
// scripts were tuned with it.
std::int32_t pick_variant(const Animation::SoundInfo& sound) {
  // The list must not be empty, as the remainder would divide by zero; both callers check first.
  return sound.sound_ids[static_cast<std::size_t>(platform::crt_rand()) % sound.sound_ids.size()];
}

// The first-map images of every object, to be put back after an instance's
// own textures were shown.
std::vector<Map::Image> first_map_images(const Animation& animation) {
  std::vector<Map::Image> images;
  // One entry per object, in the order of objects(), since render_placed puts them back by index.
  images.reserve(animation.objects().size());
  for (const auto& object : animation.objects()) images.push_back(object->material.map.image());
  return images;
}

}  // namespace

// playing_sounds_ is left out on purpose: with shared instance numbers, destroying one copy would
// fade out the other's sounds. A new member has to be added to this list by hand.
AnimationRender::AnimationRender(const AnimationRender& other)
    : parent(other.parent),
      parent_object(other.parent_object),
      draw_mode(other.draw_mode),
      draw_mode_filter(other.draw_mode_filter),
      sounds_enabled(other.sounds_enabled),
      texture_overrides(other.texture_overrides),
      time_(other.time_),
      position_(other.position_),
      scale_(other.scale_),
      color_(other.color_),
      mirrored_(other.mirrored_),
      animation_(other.animation_) {}

AnimationRender::~AnimationRender() { stop_sounds(true); }

float AnimationRender::play_time() const { return animation_ ? animation_->play_time() : 0.0f; }

// Strict, so an instance standing exactly at its play time is not finished yet; one without an
// animation counts as finished.
bool AnimationRender::is_finished() const { return !animation_ || animation_->play_time() < time_; }

math::Matrix4 AnimationRender::get_transformation() const {
  ProfileScope scope("AnimationRender::get_transformation");
  // Mirroring negates x before the translation, so the picture flips about its own position: at
  // scale 2 and position (100, 50), the mirrored point (10, 0) lands on (80, 50).
  math::Matrix4 placement = math::Matrix4::diagonal(mirrored_ ? -scale_ : scale_, scale_, scale_, 1.0f);
  placement.translate({position_.x, position_.y, 0.0f});
  const std::string* name = &parent_object;
  for (const AnimationRender* up = parent; up != nullptr; up = up->parent) {
    // The name comes from the child and is looked up in the parent at the parent's own clock. A
    // parent without an animation still adds its scale and position. The chain must end in a null
    // parent or the loop does not.
    if (up->animation_) placement.multiply(up->animation_->named_controller_matrix(*name, up->time_));
    placement.scale(up->scale_, up->scale_, up->scale_, 1.0f);
    placement.translate({up->position_.x, up->position_.y, 0.0f});
    name = &up->parent_object;
  }
  return placement;
}

void AnimationRender::render(Kite::Graphics& g) {
  if (animation_) render_placed(g, get_transformation(), color_);
}

// The overrides are put back once drawn, so that other instances of the
// same animation show its own textures, not this instance's.
void AnimationRender::render_placed(Kite::Graphics& g, const math::Matrix4& placement, const Kite::Color& color) const {
  std::vector<Map::Image> own;
  if (!texture_overrides.empty()) own = first_map_images(*animation_);
  for (const auto& [name, image] : texture_overrides) animation_->set_texture(name, image);
  animation_->render(g, placement, time_, color, draw_mode, draw_mode_filter);
  // Without overrides the saved list is empty and nothing is put back.
  for (std::size_t i = 0; i < own.size(); ++i) animation_->objects()[i]->material.map.set_image(own[i]);
}

// Drawn into a picture of the out box, wholly opaque whatever its colour's
// alpha, and read back.
std::optional<math::Rectangle2<int>> AnimationRender::drawn_box() const {
  if (!animation_) return std::nullopt;
  const math::Rectangle2<float> out = out_box();
  // Rounded outwards so partly covered edge pixels count: 10.2 to 20.7 becomes left 10 and width
  // 11.
  const int left = static_cast<int>(std::floor(out.left));
  const int top = static_cast<int>(std::floor(out.top));
  const int width = static_cast<int>(std::ceil(out.right)) - left;
  const int height = static_cast<int>(std::ceil(out.bottom)) - top;
  if (width <= 0 || height <= 0 || width > max_drawn_side || height > max_drawn_side) return std::nullopt;
  Kite::MemoryImage picture;
  picture.Create(width, height);
  std::uint32_t* pixels = picture.GetBits();
  std::fill(pixels, pixels + static_cast<std::ptrdiff_t>(width) * height, 0u);
  Kite::Graphics g(&picture);
  math::Matrix4 placement = get_transformation();
  // Moves the box's top left corner to pixel (0, 0) of the picture; left and top are added back
  // when pixels are reported.
  placement.translate({static_cast<float>(-left), static_cast<float>(-top), 0.0f});
  render_placed(g, placement, Kite::Color(255, 255, 255, 255));
  pixels = picture.GetBits();
  std::optional<math::Rectangle2<int>> drawn;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      if ((pixels[static_cast<std::ptrdiff_t>(y) * width + x] >> 24) == 0) continue;
      const math::Point2<int> at{left + x, top + y};
      // Right and bottom are exclusive: a single pixel at (12, 7) gives the box 12, 7, 13, 8.
      if (!drawn) drawn = math::Rectangle2<int>{at.x, at.y, at.x + 1, at.y + 1};
      drawn->extend(at).extend({at.x + 1, at.y + 1});
    }
  return drawn;
}

math::Rectangle2<float> AnimationRender::out_box() const {
  ProfileScope scope("a3d::AnimationRender::out_box()");
  if (!animation_) return {0.0f, 0.0f, 0.0f, 0.0f};
  const math::Rectangle2<float> box = animation_->dimensions(time_);
  const math::Matrix4 placement = get_transformation();
  // All four corners are needed, because a mirror swaps left and right and a parent's matrix may
  // turn the box.
  const float corners[4][2] = {{box.left, box.top}, {box.left, box.bottom}, {box.right, box.top}, {box.right, box.bottom}};
  math::Rectangle2<float> out;
  for (int i = 0; i < 4; ++i) {
    const math::Vector3<float> p = placement.transform_point({corners[i][0], corners[i][1], 0.0f});
    // The first corner seeds the box, so it is not stretched to include the origin.
    if (i == 0)
      out = {p.x, p.y, p.x, p.y};
    else
      out.extend({p.x, p.y});
  }
  return out;
}

std::uint32_t AnimationRender::get_pixel(math::Point2<std::int32_t> point) const {
  if (!animation_) return 0;
  const float x = static_cast<float>(point.x);
  return animation_->get_pixel({mirrored_ ? -x : x, static_cast<float>(point.y)}, time_, 1.0f);
}

void AnimationRender::update(float dt) {
  ProfileScope scope("AnimationRender::update()");
  const float t0 = time_;
  const float t1 = t0 + dt;
  time_ = t1;
  if (!animation_) return;
  float a0 = t0, a1 = t1, b0 = t0, b1 = t1;
  const float play = animation_->play_time();
  // With a play time of 10, a step from 9.5 to 10.5 gives A = 9.5 to 10.5 and B = -0.5 to 0.5, so
  // sounds at 9.8 and at 0.2 are both found. Without a wrap the two spans are equal.
  if (animation_->sounds_looped() && play < t1) {
    // A pass through the end of a looping script wraps: A before the wrap,
    // B after it.
    a0 = std::fmod(t0, play);
    a1 = a0 + dt;
    b1 = std::fmod(t1, play);
    b0 = b1 - dt;
  }
  // Starting comes first so that a sound whose start and stop fall in the same step is already
  // listed when stops are checked.
  start_passed_sounds(a0, a1, b0, b1);
  stop_passed_sounds(a0, a1, b0, b1);
  forget_ended_sounds();
}

bool AnimationRender::looping_already(const Animation::SoundInfo& sound) const {
  for (const auto& [info, instance] : playing_sounds_) {
    const auto playing = info.lock();
    // Matched by name and start time, so a looped sound is not stacked on itself at each pass of
    // the script. Sounds that are not looped may overlap.
    if (playing && playing->name == sound.name && playing->start_time == sound.start_time && playing->looped)
      return true;
  }
  return false;
}

void AnimationRender::start_passed_sounds(float a0, float a1, float b0, float b1) {
  SoundLayer* layer = sound_layer();
  for (const auto& sound : animation_->sounds()) {
    if (!in_span(sound->start_time, a0, a1) && !in_span(sound->start_time, b0, b1)) continue;
    if (looping_already(*sound) || sound->sound_ids.empty() || layer == nullptr) continue;
    const std::int32_t instance = layer->play_loaded_sound(pick_variant(*sound), sound->looped);
    if (sound->fade_in) layer->fade_in_sound(instance, fade_step);
    playing_sounds_.emplace_back(sound, instance);
  }
}

void AnimationRender::stop_passed_sounds(float a0, float a1, float b0, float b1) {
  SoundLayer* layer = sound_layer();
  if (layer == nullptr) return;
  for (const auto& [info, instance] : playing_sounds_) {
    const auto sound = info.lock();
    // A stop time of 0 means none is set; without this test, a B span reaching across 0 would
    // release such sounds at each wrap.
    if (!sound || sound->stop_time == 0.0f) continue;
    if (in_span(sound->stop_time, a0, a1) || in_span(sound->stop_time, b0, b1)) layer->release_sound(instance);
  }
}

// An instance that plays for long (a story comic) would otherwise keep an
// entry for every sound it ever started, and later end instance numbers
// that no longer name its sounds.
void AnimationRender::forget_ended_sounds() {
  SoundLayer* layer = sound_layer();
  if (layer == nullptr) return;
  std::erase_if(playing_sounds_, [layer](const PlayingSound& sound) { return !layer->is_playing(sound.second); });
}

void AnimationRender::set_time(float t) {
  time_ = t;
  stop_sounds(false);
  SoundLayer* layer = sound_layer();
  if (!animation_ || !sounds_enabled || layer == nullptr) return;
  for (const auto& sound : animation_->sounds()) {
    // A sound starting exactly at t is left to the next update, whose span begins at t; starting
    // it here too would play it twice.
    if (!(sound->start_time < t) || sound->sound_ids.empty()) continue;
    const std::int32_t id = pick_variant(*sound);
    // The length is that of the chosen variant, hence the pick beforehand. A sound starting at 2
    // and lasting 3 resumes at offset 2 when t is 4, and is skipped when t is 6 unless looped.
    if (!(t < sound->start_time + static_cast<float>(layer->sound_length(id))) && !sound->looped) continue;
    const std::int32_t instance = layer->play_loaded_sound(id, sound->looped);
    layer->set_sound_position(instance, t - sound->start_time);
    layer->fade_in_sound(instance, fade_step);
    playing_sounds_.emplace_back(sound, instance);
  }
}

void AnimationRender::stop_sounds(bool fade) {
  SoundLayer* layer = sound_layer();
  if (layer != nullptr) {
    for (const auto& [info, instance] : playing_sounds_) {
      if (fade)
        layer->fade_out_sound(instance, true, fade_step);
      else
        layer->release_sound(instance);
    }
  }
  // Cleared even without a layer, so no later call ends these instance numbers again.
  playing_sounds_.clear();
}

}  // namespace corva::kite::a3d
