#include "gui/controls/TutorialBalloon.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "animation/AnimationRender.hpp"
#include "core/data_paths.hpp"
#include "corva/kite/PathMover.hpp"
#include "corva/kite/PositionsPath.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/KitePropertyManager.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/particles/ParticleManager.hpp"
#include "corva/kite/properties/property_text.hpp"
#include "corva/kite/screens/FakeDrawingControl.hpp"
#include "corva/kite/screens/Tooltip.hpp"
#include "corva/kite/screens/particle_emitters.hpp"
#include "gui/controls/TutorialViewerTooltipControl.hpp"
#include "gui/renderers/OwnRandomSequence.hpp"
#include "gui/renderers/fixed_step.hpp"

namespace corva::tidewell::gui {

namespace {

using Vector = math::Vector2<float>;

const std::string trail_particles = "root/particles/tutorial-input-area";
// A balloon whose tuning never lets it settle (inertia of 1 or more, no
// pull) lands after this long, so that a closing action still ends.
constexpr float max_flight_seconds = 10.0f;
// More time than this in one update is not caught up.
constexpr float max_catch_up_seconds = 1.0f;
// Bounds on the trails, whatever the content asks for.
constexpr int max_selection_boxes = 64;
constexpr int max_box_side = 4096;

Vector to_vector(const math::Point2<int>& p) { return {static_cast<float>(p.x), static_cast<float>(p.y)}; }
Vector minus(const Vector& a, const Vector& b) { return {a.x - b.x, a.y - b.y}; }

std::string box_name(const std::string& action_path, int n) {
  char number[16];
  std::snprintf(number, sizeof number, "%05d", n);
  return action_path + "/selection-boxes/box." + number;
}

Vector read_speed(kite::Skin& skin) {
  std::vector<int> values;
  properties::parse_int_list(skin.value(TutorialBalloon::skin_root, "speed", ""), values);
  if (values.size() < 2) return {};
  return {static_cast<float>(values[0]), static_cast<float>(values[1])};
}

// A trail of particles running round a rectangle of the screen.
struct SelectionBox {
  kite::PositionsPath path;
  std::unique_ptr<kite::PathMover> mover;
  kite::ParticleEmitter* emitter = nullptr;
};

// The outline, clockwise from the top-left corner, each point once.
kite::PositionsPath outline(int x0, int y0, int x1, int y1) {
  kite::PositionsPath path;
  for (int x = x0; x < x1; ++x) path.push_back({x, y0});
  for (int y = y0; y < y1; ++y) path.push_back({x1, y});
  for (int x = x1; x > x0; --x) path.push_back({x, y1});
  for (int y = y1; y > y0; --y) path.push_back({x0, y});
  return path;
}

}  // namespace

const std::string TutorialBalloon::skin_root = "root/tutorial";

std::string TutorialBalloon::action_path(const std::string& action_id) { return skin_root + "/actions/" + action_id; }

struct TutorialBalloon::Impl {
  kite::Control& owner;
  std::shared_ptr<kite::Tooltip> balloon;
  kite::ParticleManager particles;
  OwnRandomSequence sequence;
  std::vector<std::unique_ptr<SelectionBox>> selection_boxes;
  kite::a3d::AnimationRender arrow;
  math::Vector2<int> arrow_offset;
  math::Vector2<int> tail_point;
  int tail_offset = 0;
  kite::FakeDrawingControl arrow_control;
  Vector speed;
  float accel_k = 0;
  float inertia_k = 0;
  float selection_box_speed = 0;
  int start_position_y = 0;
  Vector target;
  Vector position;
  Vector velocity;
  bool arrived = false;
  bool closing = false;
  bool closed = true;
  float time_accumulator = 0;
  float flight_time = 0;

  explicit Impl(kite::Control& owner_control) : owner(owner_control) {
    kite::Skin& skin = *kite::properties_skin();
    speed = read_speed(skin);
    accel_k = skin.float_variator(skin_root, "accel_k");
    inertia_k = skin.float_variator(skin_root, "inertia_k");
    selection_box_speed = skin.float_variator(skin_root, "selection_box_speed");
    start_position_y = skin.float_value(skin_root, "start_position_y");
    const std::string arrow_path = skin_root + "/animation";
    const std::string arrow_file = skin.value(arrow_path, "path", "");
    if (!arrow_file.empty()) arrow.set_animation(skin.get_a3d_animation(core::data_path(arrow_file)));
    arrow_offset = skin.offset(arrow_path);
    arrow_control.set_position({0, 0});
    arrow_control.set_draw_function([this](Kite::Graphics* g) {
      if (arrived && arrow.has_animation()) arrow.render(*g);
    });
  }

  math::Point2<int> balloon_position() const { return balloon->position(); }

  void move_balloon(const Vector& to) { balloon->set_position(math::round_to_point2(to)); }

  void place_arrow() {
    const math::Point2<int> at = balloon_position() + arrow_offset + tail_point;
    arrow.set_position(static_cast<float>(at.x), static_cast<float>(at.y));
  }

  void arrive() {
    move_balloon(target);
    place_arrow();
    arrow.set_time(0);
    arrived = true;
    if (closing) closed = true;
  }

  // A closing balloon that follows a walking object may never come within a
  // pixel of its moving target: once wholly above the top edge it is gone.
  bool out_of_sight() const { return closing && position.y + static_cast<float>(balloon->dimensions().height) <= 0; }

  void step(float s) {
    const Vector d = minus(target, position);
    const float distance = d.length();
    if (distance > 1) velocity = velocity + d * (accel_k * s);
    velocity = velocity * inertia_k;
    position = position + velocity * s;
  }

  void add_selection_box(int x0, int y0, int x1, int y1) {
    auto box = std::make_unique<SelectionBox>();
    box->path = outline(x0, y0, x1, y1);
    box->mover = std::make_unique<kite::PathMover>(box->path);
    box->mover->set_speed(selection_box_speed);
    box->mover->set_looped(true);
    box->mover->start(false);
    const Vector at = box->mover->position();
    const OwnRandomSequence::Entered own = sequence.enter();
    box->emitter = kite::make_particle_emitter(particles, trail_particles, {at.x, at.y});
    selection_boxes.push_back(std::move(box));
  }
};

TutorialBalloon::TutorialBalloon(kite::Control& owner) : impl_(std::make_unique<Impl>(owner)) {}

TutorialBalloon::~TutorialBalloon() {
  if (impl_->balloon) impl_->balloon->remove_from_parent();
}

void TutorialBalloon::build(const std::string& action_path) {
  Impl& m = *impl_;
  if (m.balloon) m.balloon->remove_from_parent();
  m.balloon = std::make_shared<kite::Tooltip>(skin_root + "/balloon", kite::common_property_manager_id);
  m.owner.add_child(*m.balloon);
  m.owner.add_child(m.arrow_control);
  m.balloon->set_content(std::make_shared<TutorialViewerTooltipControl>(skin_root + "/balloon-content", action_path));
  kite::Skin& skin = *kite::properties_skin();
  m.tail_offset = skin.float_value_or(skin_root + "/balloon", "tail_offset", 0);
  hang(skin.bool_value(action_path + "/balloon", "flip_vertical", false),
       skin.bool_value(action_path + "/balloon", "flip_horizontal", false));
}

bool TutorialBalloon::has_balloon() const { return impl_->balloon != nullptr; }

void TutorialBalloon::point_at(const math::Point2<int>& point) {
  kite::place_tooltip(impl_->balloon, point, impl_->tail_offset);
}

// Both tests use the place from before the move.
void TutorialBalloon::keep_inside_owner() {
  const math::Point2<int> at = impl_->balloon_position();
  const math::Dimensions2<int> size = impl_->balloon->dimensions();
  const math::Dimensions2<int> room = impl_->owner.dimensions();
  math::Point2<int> moved = at;
  if (at.x < 0) moved.x = 0;
  if (room.width < at.x + size.width) moved.x += room.width - (at.x + size.width);
  if (at.y < 0) moved.y = 0;
  if (room.height < at.y + size.height) moved.y += room.height - (at.y + size.height);
  impl_->balloon->set_position(moved);
}

math::Vector2<int> TutorialBalloon::tail_vector() const {
  const math::Point2<int> offset = kite::tooltip_offset(impl_->balloon, impl_->tail_offset);
  return {offset.x, offset.y};
}

void TutorialBalloon::start_fall() {
  Impl& m = *impl_;
  m.target = to_vector(m.balloon_position());
  m.position = {m.target.x, static_cast<float>(m.start_position_y)};
  m.velocity = m.speed;
  m.arrived = false;
  m.closed = false;
  m.flight_time = 0;
  m.move_balloon(m.position);
}

void TutorialBalloon::read_selection_boxes(const std::string& action_path) {
  Impl& m = *impl_;
  m.particles.clear();
  m.selection_boxes.clear();
  const kite::KitePropertyManager* manager = kite::property_manager_by_id(kite::common_property_manager_id);
  if (manager == nullptr) return;
  kite::Skin& skin = *kite::properties_skin();
  for (int n = 1; n <= max_selection_boxes; ++n) {
    const std::string name = box_name(action_path, n);
    if (manager->find_properties(name) == nullptr) return;
    const math::Point2<int> at = skin.position(name);
    const math::Dimensions2<int> size = skin.dimensions(name);
    if (size.width < 1 || size.height < 1) return;
    const int width = std::min(size.width, max_box_side);
    const int height = std::min(size.height, max_box_side);
    m.add_selection_box(at.x, at.y, at.x + width, at.y + height);
  }
}

void TutorialBalloon::advance_effects(float dt) {
  Impl& m = *impl_;
  if (m.arrived) m.arrow.update(dt);
  {
    const OwnRandomSequence::Entered own = m.sequence.enter();
    m.particles.update(dt);
  }
  for (const std::unique_ptr<SelectionBox>& box : m.selection_boxes) {
    box->mover->update(dt);
    if (box->emitter == nullptr || !m.particles.contains(box->emitter) || box->mover->is_finished()) continue;
    const Vector at = box->mover->position();
    box->emitter->set_position(at.x, at.y, false);
  }
}

void TutorialBalloon::fly(float dt) {
  Impl& m = *impl_;
  if (m.balloon == nullptr || m.arrived) return;
  if (dt > 0) {
    m.time_accumulator = std::min(m.time_accumulator + dt, max_catch_up_seconds);
    m.flight_time += dt;
  }
  const float s = fixed_step();
  while (m.time_accumulator >= s) {
    m.time_accumulator -= s;
    m.step(s);
  }
  m.move_balloon(m.position);
  if (minus(m.position, m.target).length() < 1 || m.flight_time >= max_flight_seconds || m.out_of_sight()) m.arrive();
}

void TutorialBalloon::start_closing() {
  Impl& m = *impl_;
  m.arrived = false;
  const math::Point2<int> at = m.balloon_position();
  m.target = {static_cast<float>(at.x), static_cast<float>(-m.balloon->dimensions().height)};
  m.position = to_vector(at);
  m.velocity = m.speed;
  m.flight_time = 0;
  m.move_balloon(m.position);
  m.closing = true;
}

void TutorialBalloon::set_target(const math::Point2<int>& place) {
  impl_->target.x = static_cast<float>(place.x);
  if (!impl_->closing) impl_->target.y = static_cast<float>(place.y);
}

// The arrow goes along, so that it stays on a balloon that follows an object.
void TutorialBalloon::move_to(const math::Point2<int>& point) {
  impl_->balloon->set_position(point);
  if (impl_->arrived) impl_->place_arrow();
}

bool TutorialBalloon::fits(const math::Point2<int>& at, const math::Rectangle2<int>& room) const {
  const math::Dimensions2<int> size = impl_->balloon->dimensions();
  return at.x >= room.left && at.y >= room.top && at.x + size.width <= room.right && at.y + size.height <= room.bottom;
}

math::Rectangle2<int> TutorialBalloon::owner_room() const { return {{0, 0}, impl_->owner.dimensions()}; }

bool TutorialBalloon::hangs_below() const { return impl_->balloon->is_flipped_vertically(); }

bool TutorialBalloon::hangs_right() const { return impl_->balloon->is_flipped_horizontally(); }

// A balloon hanging below has its tail along the top of its frame: the arrow
// on its body moves down by the tail.
void TutorialBalloon::hang(bool below, bool right) {
  Impl& m = *impl_;
  if (below != hangs_below()) m.balloon->flip_vertically();
  if (right != hangs_right()) m.balloon->flip_horizontally();
  m.tail_point = below ? math::Vector2<int>{0, m.tail_offset} : math::Vector2<int>{};
}

bool TutorialBalloon::arrived() const { return impl_->arrived; }
bool TutorialBalloon::flying_off() const { return impl_->closing; }
bool TutorialBalloon::closed() const { return impl_->closed; }
void TutorialBalloon::set_closed() { impl_->closed = true; }

bool TutorialBalloon::hits_balloon(const math::Point2<int>& point) const {
  if (!impl_->balloon) return false;
  const math::Point2<int> at = impl_->balloon_position();
  const math::Dimensions2<int> size = impl_->balloon->dimensions();
  return at.x <= point.x && point.x < at.x + size.width && at.y <= point.y && point.y < at.y + size.height;
}

void TutorialBalloon::draw_particles(Kite::Graphics& g) { impl_->particles.draw(&g); }

void TutorialBalloon::resize(const math::Dimensions2<int>& dimensions) { impl_->arrow_control.set_dimensions(dimensions); }

math::Vector2<float> TutorialBalloon::position() const { return impl_->position; }
math::Vector2<float> TutorialBalloon::velocity() const { return impl_->velocity; }
math::Vector2<float> TutorialBalloon::target() const { return impl_->target; }
const std::shared_ptr<kite::Tooltip>& TutorialBalloon::balloon() const { return impl_->balloon; }
int TutorialBalloon::selection_box_count() const { return static_cast<int>(impl_->selection_boxes.size()); }
int TutorialBalloon::particle_emitter_count() const { return impl_->particles.emitter_count(); }

}  // namespace corva::tidewell::gui
