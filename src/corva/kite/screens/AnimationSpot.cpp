/*
 * Turns a clock in whole milliseconds into a frame of an image and draws it. on_update moves the
 * clock through advance, and refresh_frame then caches the frame's source rectangle and whether it
 * can be drawn. on_draw and bounds work from that cache, so a change of the clock must be followed
 * by a refresh. Drawing takes the simplest of three ways that fits: a whole-pixel draw, a 2-D
 * transform or a full matrix. Set the animation before the play time, since the time per frame is
 * worked out from the frame count.
 */
#include "corva/kite/screens/AnimationSpot.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "corva/Exception.hpp"
#include "corva/ProfileScope.hpp"
#include "corva/kite/gui/AnimationData.hpp"
#include "corva/kite/screens/ToolkitHost.hpp"
#include "corva/kite/utils/drawing.hpp"
#include "engine/Graphics.hpp"
#include "engine/Image.hpp"
#include "engine/Transform.hpp"
#include "engine/Truncate.hpp"

namespace corva::kite {

namespace {

constexpr int additive_draw_mode = 1;
constexpr int default_frame_time = 100;

// Rounds to the nearest millisecond: 0.0166 s becomes 17. A step below half a millisecond becomes
// 0 and does not move the clock.
int milliseconds(float seconds) { return Kite::TruncateToInt(seconds * 1000.0F + 0.5F); }

bool is_white(const Kite::Color& color) { return color.ToARGB() == 0xFFFFFFFFU; }

}  // namespace

struct AnimationSpot::Impl {
  Kite::Image* image = nullptr;
  std::shared_ptr<AnimationData> data;
  // The clock, the play time and the time per frame are in milliseconds.
  int time = 0;
  int play_time = 0;
  int frame_time = 0;
  Kite::Rect source;
  // The frame that source and frame_drawable belong to; -1 when none has been read since the image
  // was set.
  int cached_frame = -1;
  bool frame_drawable = false;
  bool playing = false;
  // Set by stop and cleared by play, so a spot that was never started is neither playing nor
  // stopped.
  bool stopped = false;
  bool paused = false;
  bool loop = false;
  bool mirrored = false;
  bool additive = false;
  bool hidden_when_stopped = true;
  int direction = forward;
  Kite::Color color{255, 255, 255, 255};
  float rotation = 0.0F;
  float scale = 1.0F;
  // The part of the position below a whole pixel; the whole part is kept by the base class.
  math::Point2<float> remainder;
  math::Matrix4 transform = math::Matrix4::identity();
  bool transform_is_identity = true;
};

namespace {

// The frame record's offset, flipped across the frame box when mirrored.
math::Point2<int> frame_offset(const AnimationData& data, int frame, const Kite::Rect& source, bool mirrored) {
  const math::Point2<int> offset = data.frame(static_cast<std::size_t>(frame)).offset;
  if (!mirrored) return offset;
  // In a box 100 wide, a piece 30 wide at offset 10 leaves 60 free on its right, so mirrored it
  // starts at 60.
  return {data.frame_size().x - offset.x - source.width, offset.y};
}

// Far beyond any screen, and far from the ends of the int range the drawing
// works in.
constexpr std::int64_t farthest_reach = 1 << 24;

bool within_reach(const math::Point2<int>& point) {
  return std::abs(std::int64_t{point.x}) <= farthest_reach && std::abs(std::int64_t{point.y}) <= farthest_reach;
}

// Edges, offsets and boxes come from "_anim.dat" files as any int: a frame is
// drawn only when its rectangle lies within the image and its offset and box
// within reach, so that no place or flip worked out from them overflows.
bool drawable(const Kite::Image& image, const AnimationData& data, int frame, const Kite::Rect& source) {
  // The sums are made in 64 bits, since an edge and a width near the top of the int range would
  // overflow before the comparison.
  const bool inside_image = source.x >= 0 && source.y >= 0 && source.width >= 0 && source.height >= 0 &&
                            std::int64_t{source.x} + source.width <= image.GetWidth() &&
                            std::int64_t{source.y} + source.height <= image.GetHeight();
  return inside_image && within_reach(data.frame(static_cast<std::size_t>(frame)).offset) &&
         within_reach(data.frame_size());
}

}  // namespace

AnimationSpot::AnimationSpot() : impl_(std::make_unique<Impl>()) {}

AnimationSpot::~AnimationSpot() = default;

AnimationSpot* AnimationSpot::clone() const {
  auto* copy = new AnimationSpot;
  copy->copy_from(*this);
  return copy;
}

void AnimationSpot::copy_from(const AnimationSpot& other) {
  // The playback state is cleared before anything is taken over, so the copy starts out idle even
  // when the other spot is playing.
  impl_->playing = false;
  impl_->stopped = false;
  impl_->paused = false;
  impl_->image = nullptr;
  impl_->time = 0;
  impl_->play_time = 0;
  if (other.impl_->image != nullptr) {
    // The image goes first: set_play_time divides by its frame count, and set_animation sets the
    // size to the frame box, which set_dimensions below replaces with the other's size.
    set_animation(other.impl_->image);
    set_play_time(other.play_time());
  }
  set_loop(other.is_loop());
  if (other.is_additive()) set_additive(true);
  set_alpha(other.alpha());
  set_hidden_when_stopped(other.impl_->hidden_when_stopped);
  set_direction(other.direction());
  set_dimensions(other.dimensions());
  const math::Point2<float> exact = other.exact_position();
  set_exact_position(exact.x, exact.y);
  set_rotation(other.rotation());
  set_scale(other.scale());
  set_transform(other.transform());
}

void AnimationSpot::set_animation(Kite::Image* image) {
  impl_->image = image;
  impl_->data = image != nullptr ? toolkit_skin().animation_data(*image) : nullptr;
  // Forgetting the frame makes the next refresh read the new table even when the frame number
  // stays the same.
  impl_->cached_frame = -1;
  impl_->source = Kite::Rect();
  if (impl_->data) set_dimensions({impl_->data->frame_size().x, impl_->data->frame_size().y});
}

Kite::Image* AnimationSpot::image() const { return impl_->image; }

const std::shared_ptr<AnimationData>& AnimationSpot::animation_data() const { return impl_->data; }
bool AnimationSpot::has_animation() const { return impl_->image != nullptr; }
int AnimationSpot::frames_count() const {
  return impl_->data ? static_cast<int>(impl_->data->frames_count()) : 0;
}
math::Point2<int> AnimationSpot::box_size() const {
  return impl_->data ? impl_->data->frame_size() : math::Point2<int>();
}

Kite::Rect AnimationSpot::box_rect() const {
  const math::Point2<int> size = box_size();
  return {impl_->source.x, impl_->source.y, size.x, size.y};
}

const Kite::Rect& AnimationSpot::source_rect() const { return impl_->source; }

void AnimationSpot::set_play_time(float seconds) {
  impl_->play_time = milliseconds(seconds);
  // A table without frames has no frame time to divide into.
  const int frames = frames_count();
  // Rounded to the nearest millisecond: 1000 ms over 8 frames gives 125, over 3 frames 333. A
  // result of 0 is replaced by the default below, so that a set play time never leaves a zero
  // divisor.
  impl_->frame_time =
      frames > 0 ? static_cast<int>(static_cast<double>(impl_->play_time) / frames + 0.5) : default_frame_time;
  if (impl_->frame_time == 0) impl_->frame_time = default_frame_time;
}

float AnimationSpot::play_time() const { return static_cast<float>(impl_->play_time) / 1000.0F; }

namespace {

// Caches the record of the frame for the time; true when the frame changed.
bool refresh_frame(AnimationSpot& spot, AnimationSpot::Impl& impl);

}  // namespace

void AnimationSpot::set_time(float seconds) {
  impl_->time = milliseconds(seconds);
  // Refreshed here because on_update returns early for a spot that is paused or not playing, which
  // would leave the old frame in the cache.
  refresh_frame(*this, *impl_);
  update(0.0F);
}

float AnimationSpot::time() const { return static_cast<float>(impl_->time) / 1000.0F; }

void AnimationSpot::play() {
  // Without an image the call changes nothing, not even a stopped or paused state.
  if (impl_->image == nullptr) return;
  set_time(0.0F);
  impl_->playing = true;
  impl_->stopped = false;
  impl_->paused = false;
}

void AnimationSpot::stop() {
  // Cleared before the clock is set, so that the update within set_time no longer finds a running
  // spot.
  impl_->playing = false;
  impl_->stopped = true;
  set_time(0.0F);
}

// Leaves playing set, so a paused spot stays on the screen with its clock held.
void AnimationSpot::pause() { impl_->paused = true; }
void AnimationSpot::resume() { impl_->paused = false; }
bool AnimationSpot::is_playing() const { return impl_->playing && !impl_->paused; }
void AnimationSpot::set_loop(bool loop) { impl_->loop = loop; }
bool AnimationSpot::is_loop() const { return impl_->loop; }
void AnimationSpot::set_direction(int direction) { impl_->direction = direction; }
int AnimationSpot::direction() const { return impl_->direction; }
void AnimationSpot::set_hidden_when_stopped(bool hidden) { impl_->hidden_when_stopped = hidden; }
void AnimationSpot::set_additive(bool additive) { impl_->additive = additive; }
bool AnimationSpot::is_additive() const { return impl_->additive; }
void AnimationSpot::set_mirrored(bool mirrored) { impl_->mirrored = mirrored; }
void AnimationSpot::set_color(const Kite::Color& color) { impl_->color = color; }
const Kite::Color& AnimationSpot::color() const { return impl_->color; }

void AnimationSpot::set_alpha(float alpha) {
  // 0.5 gives 128. Values somewhat outside 0 to 1 end at 0 or 255.
  impl_->color.alpha = std::clamp(static_cast<int>(alpha * 255.0F + 0.5F), 0, 255);
}

float AnimationSpot::alpha() const {
  return impl_->color.alpha == 255 ? 1.0F : static_cast<float>(impl_->color.alpha) / 255.0F;
}

void AnimationSpot::set_rotation(float radians) { impl_->rotation = radians; }
float AnimationSpot::rotation() const { return impl_->rotation; }
void AnimationSpot::set_scale(float scale) { impl_->scale = scale; }
float AnimationSpot::scale() const { return impl_->scale; }

void AnimationSpot::set_exact_position(float x, float y) {
  // Cuts towards zero, so the remainder has the sign of the coordinate: -2.25 splits into -2 and
  // -0.25.
  const float whole_x = std::trunc(x);
  const float whole_y = std::trunc(y);
  set_position({static_cast<int>(whole_x), static_cast<int>(whole_y)});
  // Written after set_position, because on_moved clears the remainder: a plain move puts the spot
  // on whole pixels.
  impl_->remainder = {x - whole_x, y - whole_y};
}

math::Point2<float> AnimationSpot::exact_position() const {
  const math::Point2<int> at = position();
  return {static_cast<float>(at.x) + impl_->remainder.x, static_cast<float>(at.y) + impl_->remainder.y};
}

void AnimationSpot::set_transform(const math::Matrix4& transform) {
  impl_->transform = transform;
  // Compared once here, so that drawing only has to test a flag to choose its way.
  impl_->transform_is_identity = transform == math::Matrix4::identity();
}

const math::Matrix4& AnimationSpot::transform() const { return impl_->transform; }

int AnimationSpot::current_frame() const {
  // The frame time is 0 until set_play_time has run, and must not be divided by.
  if (impl_->frame_time == 0) return 0;
  // Rounding can leave time past the last frame: with 1000 ms and 3 frames of 333 ms, time 1000
  // gives 3 and is held at 2. With no frames the result is -1, so callers must check before using
  // it as an index.
  return std::min(impl_->time / impl_->frame_time, frames_count() - 1);
}

void AnimationSpot::on_moved() { impl_->remainder = {}; }

namespace {

bool refresh_frame(AnimationSpot& spot, AnimationSpot::Impl& impl) {
  if (!impl.data) return false;
  const int frame = spot.current_frame();
  // Also stops an empty table once a play time is set: its frame -1 equals the unset cache, so no
  // record is read.
  if (frame == impl.cached_frame) return false;
  const math::Rectangle2<int>& source = impl.data->frame(static_cast<std::size_t>(frame)).rectangle;
  const math::Dimensions2<int> size = source.dimensions();
  impl.cached_frame = frame;
  impl.source = Kite::Rect(source.left, source.top, size.width, size.height);
  // Checked once per frame change rather than on each draw; on_draw skips a frame that fails.
  impl.frame_drawable = impl.image != nullptr && drawable(*impl.image, *impl.data, frame, impl.source);
  return true;
}

// Moves the clock by dt; false when a run without loop reached its end.
bool advance(AnimationSpot& spot, AnimationSpot::Impl& impl, float dt) {
  const int step = milliseconds(dt);
  if (impl.direction == AnimationSpot::forward) {
    impl.time += step;
    // A time equal to the play time still counts as running; only going past it ends the run.
    if (impl.time <= impl.play_time) return true;
    if (impl.loop) {
      // The overrun is dropped: at 990 of 1000 ms, a step of 30 restarts at 0, not at 20.
      impl.time = 0;
      return true;
    }
    spot.set_time(spot.play_time());
  } else if (impl.direction == AnimationSpot::backward) {
    impl.time -= step;
    if (impl.time >= 0) return true;
    if (impl.loop) {
      impl.time = impl.play_time;
      return true;
    }
    spot.set_time(0.0F);
  } else {
    throw Exception("NOT IMPLEMENTED");
  }
  // stop sets the clock to 0, so a spot that stays visible when stopped rests on the frame for
  // time 0, whichever way it ran.
  spot.stop();
  return false;
}

// Local frame coordinates to the screen: the frame box centred on the
// origin, scaled (flipped when mirrored), turned, then put at the position.
math::Matrix4 frame_matrix(const AnimationSpot& spot, const AnimationSpot::Impl& impl) {
  // Asked for unmirrored, because the negative x scale below does the flip about the box centre;
  // flipping the offset as well would undo it.
  const math::Point2<int> offset = frame_offset(*impl.data, impl.cached_frame, impl.source, false);
  const math::Point2<int> box = impl.data->frame_size();
  const float half_w = static_cast<float>(box.x) * 0.5F;
  const float half_h = static_cast<float>(box.y) * 0.5F;
  math::Matrix4 matrix = math::Matrix4::identity();
  matrix.translate({static_cast<float>(offset.x) - half_w, static_cast<float>(offset.y) - half_h, 0.0F});
  const float s = impl.scale;
  matrix.scale(impl.mirrored ? -s : s, s, s, 1.0F);
  const float c = std::cos(impl.rotation);
  const float n = std::sin(impl.rotation);
  for (int row = 0; row < 4; ++row) {
    // Both columns are read before either is written, as each new value needs both old ones. A
    // quarter turn (c = 0, n = 1) makes the pair (1, 0) into (0, -1).
    const float a = matrix.at(row, 0);
    const float b = matrix.at(row, 1);
    matrix.set(row, 0, a * c + b * n);
    matrix.set(row, 1, -a * n + b * c);
  }
  const math::Point2<float> at = spot.exact_position();
  // Undoes the centring and adds the position. For a box 100 wide, offset 10 and position 200, the
  // left edge goes from -40 to 210 at scale 1; at scale 2 it goes from -80 to 170, as the box
  // grows about its centre.
  matrix.translate({at.x + half_w, at.y + half_h, 0.0F});
  return matrix;
}

math::Matrix4 full_matrix(const AnimationSpot& spot, const AnimationSpot::Impl& impl) {
  // The spot's own transform comes after the placing, so it acts on screen coordinates and not
  // about the centre of the box.
  return frame_matrix(spot, impl) * impl.transform;
}

void draw_frame(Kite::Graphics& g, const AnimationSpot& spot, const AnimationSpot::Impl& impl) {
  // A sub-pixel remainder needs one of the transform ways, since the plain draw takes whole
  // coordinates only.
  const bool moved_finely = impl.remainder.x != 0.0F || impl.remainder.y != 0.0F;
  if (!impl.transform_is_identity) {
    DrawImageTransform3F(&g, impl.image, impl.source, full_matrix(spot, impl));
  } else if (impl.rotation != 0.0F || impl.scale != 1.0F || moved_finely) {
    // Only the centre of the piece goes through the matrix, which accounts for its offset in the
    // box. Scale and turn are then given to the engine's transform in the same order as in
    // frame_matrix.
    const math::Vector3<float> centre = frame_matrix(spot, impl).transform_point(
        {static_cast<float>(impl.source.width) / 2.0F, static_cast<float>(impl.source.height) / 2.0F, 0.0F});
    Kite::Transform transform;
    transform.Scale(impl.mirrored ? -impl.scale : impl.scale, impl.scale);
    transform.RotateRad(impl.rotation);
    transform.Translate(centre.x, centre.y);
    g.DrawImageTransformF(impl.image, transform, impl.source, 0.0F, 0.0F);
  } else {
    // No matrix flips the place here, so the offset itself has to be mirrored.
    const math::Point2<int> offset = frame_offset(*impl.data, impl.cached_frame, impl.source, impl.mirrored);
    const math::Point2<int> at = spot.position();
    g.DrawImageMirror(impl.image, at.x + offset.x, at.y + offset.y, impl.source, impl.mirrored);
  }
}

}  // namespace

bool AnimationSpot::on_update(float dt) {
  if (impl_->image == nullptr || !impl_->playing || impl_->paused) return false;
  // The end of a run is reported even when the frame is the same, since stopping can also hide the
  // spot.
  if (!advance(*this, *impl_, dt)) return true;
  return refresh_frame(*this, *impl_);
}

void AnimationSpot::on_draw(Kite::Graphics* g) {
  ProfileScope scope("AnimationSpot::on_draw()");
  // A spot that was never played stays unseen even when hiding on stop is off.
  const bool shown = impl_->playing || (impl_->stopped && !impl_->hidden_when_stopped);
  // A table without frames has nothing to draw.
  if (!is_visible() || impl_->image == nullptr || !shown || frames_count() == 0 || impl_->cached_frame < 0 ||
      !impl_->frame_drawable)
    return;
  // The mode, colour and colouring flag belong to the caller's graphics and are put back after the
  // draw, or later drawing would take them over.
  const int draw_mode = g->GetDrawMode();
  if (impl_->additive) g->SetDrawMode(additive_draw_mode);
  const Kite::Color color = g->GetColor();
  const bool colorize = g->GetColorizeImages();
  // White leaves the caller's colour and colouring flag in force instead of replacing them.
  const bool tinted = !is_white(impl_->color);
  if (tinted) {
    g->SetColor(impl_->color);
    g->SetColorizeImages(true);
  }
  draw_frame(*g, *this, *impl_);
  if (impl_->additive) g->SetDrawMode(draw_mode);
  if (tinted) {
    g->SetColor(color);
    g->SetColorizeImages(colorize);
  }
}

math::Rectangle2<float> AnimationSpot::bounds() const {
  // Needs a cached frame as well as a valid current one, because the size of the piece comes from
  // the cache.
  if (!impl_->data || current_frame() < 0 || current_frame() >= frames_count() || impl_->cached_frame < 0) return {};
  const math::Matrix4 matrix = full_matrix(*this, *impl_);
  const auto w = static_cast<float>(impl_->source.width);
  const auto h = static_cast<float>(impl_->source.height);
  // Starts inside out, so that the first corner replaces all four edges.
  math::Rectangle2<float> box{1e30F, 1e30F, -1e30F, -1e30F};
  // All four corners are needed, as a turn or flip can make any of them the outermost.
  for (const auto& corner : {math::Vector3<float>(0, 0, 0), math::Vector3<float>(0, h, 0),
                             math::Vector3<float>(w, 0, 0), math::Vector3<float>(w, h, 0)}) {
    const math::Vector3<float> p = matrix.transform_point(corner);
    box.left = std::min(box.left, p.x);
    box.top = std::min(box.top, p.y);
    box.right = std::max(box.right, p.x);
    box.bottom = std::max(box.bottom, p.y);
  }
  return box;
}

void load_animation_spot(AnimationSpot& spot, const std::string& skin_path) {
  spot.set_position(toolkit_skin().position(skin_path));
  load_animation_spot_animation(spot, skin_path);
}

void load_animation_spot_animation(AnimationSpot& spot, const std::string& skin_path) {
  ToolkitSkin& skin = toolkit_skin();
  // Must come before the play time, which is divided by this image's frame count.
  spot.set_animation(skin.find_image(skin_path));
  spot.set_play_time(skin.float_variator(skin_path, "play_time"));
  spot.set_loop(skin.bool_value(skin_path, "loop", false));
  // Only switches on: a spot that is already additive stays so when the skin says false.
  if (skin.bool_value(skin_path, "additive", false)) spot.set_additive(true);
}

}  // namespace corva::kite
