#include "gui/controls/TutorialBalloon.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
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
#include "gui/common/gui_utils.hpp"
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
// The arrow's tip rests this far inside its subject, and keeps this far in
// from the subject's sides.
constexpr int arrow_tip_inset = 2;
constexpr int arrow_side_inset = 4;
// A tail that ends on its figure reaches this far into it: a figure's edge
// moves by a few pixels from frame to frame. It stays while the edge moves
// by no more than the slack.
constexpr int tail_tip_depth = 6;
constexpr int tail_tip_slack = 2;
// The end of the tail, which hides nothing: it may lie on what it points at.
constexpr int tail_end = tail_tip_depth + tail_tip_slack + 1;
// A balloon beside its subject keeps this far off it.
constexpr int aside_margin = 4;
// Times at which the arrow's box is taken to find how far it bobs.
constexpr int arrow_extent_samples = 16;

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

// The box the arrow takes over its whole bob, from its tip (its position).
math::Rectangle2<float> arrow_extent(kite::a3d::AnimationRender& arrow) {
  arrow.set_position(0, 0);
  math::Rectangle2<float> extent;
  const float play_time = arrow.play_time();
  for (int i = 0; i <= arrow_extent_samples; ++i) {
    arrow.set_time(play_time * static_cast<float>(i) / arrow_extent_samples);
    const math::Rectangle2<float> box = arrow.out_box();
    if (i == 0) extent = box;
    extent.extend(box.position()).extend({box.right, box.bottom});
  }
  arrow.set_time(0);
  return extent;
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

// The edge of its room a balloon comes in from, and goes off to.
enum class Entry { top, bottom, left, right };

// Where the arrow rests: its tip, and whether it points up at the subject
// from below (else down from above).
struct ArrowPlace {
  bool up = false;
  math::Point2<int> tip;
};

// The two arrows, pointing down and up, both placed by their tip.
struct Arrows {
  kite::a3d::AnimationRender down;
  kite::a3d::AnimationRender up;
  // The down arrow's box over its whole bob, its tip at (0, 0).
  math::Rectangle2<int> extent;

  bool loaded() const { return down.has_animation() && up.has_animation(); }

  void read(kite::Skin& skin, const std::string& path) {
    const std::string down_file = skin.value(path, "path", "");
    const std::string up_file = skin.value(path, "up_path", "");
    if (down_file.empty() || up_file.empty()) return;
    down.set_animation(skin.get_a3d_animation(core::data_path(down_file)));
    up.set_animation(skin.get_a3d_animation(core::data_path(up_file)));
    const math::Rectangle2<float> box = arrow_extent(down);
    extent = {static_cast<int>(std::floor(box.left)), static_cast<int>(std::floor(box.top)),
              static_cast<int>(std::ceil(box.right)), static_cast<int>(std::ceil(box.bottom))};
  }

  int length() const { return loaded() ? -extent.top : 0; }

  // The screen the arrow takes there over its bob; the up arrow is the down
  // one turned about its tip.
  math::Rectangle2<int> box(const ArrowPlace& place) const {
    const math::Point2<int> tip = place.tip;
    if (!place.up) return {tip.x + extent.left, tip.y + extent.top, tip.x + extent.right, tip.y + extent.bottom};
    return {tip.x - extent.right, tip.y - extent.bottom, tip.x - extent.left, tip.y - extent.top};
  }

  void restart() {
    down.set_time(0);
    up.set_time(0);
  }

  void advance(float dt) {
    down.update(dt);
    up.update(dt);
  }

  void render(Kite::Graphics& g, const ArrowPlace& place) {
    kite::a3d::AnimationRender& arrow = place.up ? up : down;
    arrow.set_position(static_cast<float>(place.tip.x), static_cast<float>(place.tip.y));
    arrow.render(g);
  }
};

}  // namespace

const std::string TutorialBalloon::skin_root = "root/tutorial";

std::string TutorialBalloon::action_path(const std::string& action_id) { return skin_root + "/actions/" + action_id; }

struct TutorialBalloon::Impl {
  kite::Control& owner;
  std::shared_ptr<kite::Tooltip> balloon;
  kite::ParticleManager particles;
  OwnRandomSequence sequence;
  std::vector<std::unique_ptr<SelectionBox>> selection_boxes;
  Arrows arrows;
  std::optional<Box> arrow_subject;
  std::optional<Box> arrow_object;
  std::optional<ArrowPlace> arrow_place;
  int tail_offset = 0;
  kite::FakeDrawingControl arrow_control;
  Vector speed;
  float accel_k = 0;
  float inertia_k = 0;
  float selection_box_speed = 0;
  int start_position_y = 0;
  std::optional<Box> room;
  Vector target;
  Vector position;
  Vector velocity;
  Entry entry = Entry::top;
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
    arrows.read(skin, skin_root + "/animation");
    arrow_control.set_position({0, 0});
    arrow_control.set_draw_function([this](Kite::Graphics* g) {
      if (arrived && !closing && arrow_place) arrows.render(*g, *arrow_place);
    });
  }

  Box owner_room() const { return {{0, 0}, owner.dimensions()}; }
  Box current_room() const { return room ? *room : owner_room(); }

  // Where the balloon starts its way in from the room's edge, or ends its
  // way off, for a place: from the top (coming in, from start_position_y
  // where that is lower) as a rule, from the bottom or a side instead. No
  // farther than the place itself.
  Vector entry_place(Entry way, const Vector& place, bool off = false) const {
    const Box inside = current_room();
    const math::Dimensions2<int> size = balloon->dimensions();
    switch (way) {
      case Entry::bottom:
        return {place.x, std::max(static_cast<float>(inside.bottom - size.height), place.y)};
      case Entry::left:
        return {std::min(static_cast<float>(inside.left), place.x), place.y};
      case Entry::right:
        return {std::max(static_cast<float>(inside.right - size.width), place.x), place.y};
      case Entry::top:
        break;
    }
    const int from = off ? inside.top : std::max(start_position_y, inside.top);
    return {place.x, std::min(static_cast<float>(from), place.y)};
  }

  // The way in that passes over least of what must stay in view (each box
  // by the share of it), the first of top, bottom, left and right where
  // they pass over as much; from the sides only where the balloon may come
  // across.
  Entry clearest_entry(const std::vector<Box>& keep_clear, bool across) const {
    std::vector<Entry> ways{Entry::top, Entry::bottom};
    if (across) ways.insert(ways.end(), {Entry::left, Entry::right});
    Entry best = Entry::top;
    std::optional<double> least;
    for (const Entry way : ways) {
      const double hides = sweep_hides(way, keep_clear);
      if (!least || hides < *least) {
        best = way;
        least = hides;
      }
    }
    return best;
  }

  double sweep_hides(Entry way, const std::vector<Box>& keep_clear) const;

  math::Point2<int> balloon_position() const { return balloon->position(); }
  Box balloon_box() const { return {balloon_position(), balloon->dimensions()}; }

  // The balloon placed there, less the end of its tail.
  Box hiding_box(const math::Point2<int>& at, bool below) const {
    Box placed(at, balloon->dimensions());
    if (below) {
      placed.top += tail_end;
    } else {
      placed.bottom -= tail_end;
    }
    return placed;
  }

  // Inside the room, or as near as a balloon larger than the room gets:
  // its top-left corner in it.
  math::Point2<int> kept_in_room(math::Point2<int> at) const {
    const Box inside = current_room();
    const math::Dimensions2<int> size = balloon->dimensions();
    at.x = std::max(std::min(at.x, inside.right - size.width), inside.left);
    at.y = std::max(std::min(at.y, inside.bottom - size.height), inside.top);
    return at;
  }

  void move_balloon(const Vector& to) { balloon->set_position(math::round_to_point2(to)); }

  math::Point2<int> tail_tip() const {
    const math::Point2<int> offset = kite::tooltip_offset(balloon, tail_offset);
    return {balloon_position().x - offset.x, balloon_position().y - offset.y};
  }

  // Under the tail's tip where that lies over the subject, so that tail and
  // arrow stand in one line; else in the subject's middle.
  int arrow_x(const Box& subject) const {
    const int x = tail_tip().x;
    if (subject.left + arrow_side_inset <= x && x < subject.right - arrow_side_inset) return x;
    return (subject.left + subject.right) / 2;
  }

  static ArrowPlace arrow_on(const Box& subject, bool up, int x) {
    const int inset = std::min(arrow_tip_inset, std::max(0, (subject.bottom - subject.top - 1) / 2));
    return {up, {x, up ? subject.bottom - 1 - inset : subject.top + inset}};
  }

  // The arrow but its tip, which lies on the subject.
  Box arrow_shaft(const ArrowPlace& place, const Box& subject) const {
    Box shaft = arrows.box(place);
    if (place.up) {
      shaft.top = subject.bottom;
    } else {
      shaft.bottom = subject.top;
    }
    return shaft;
  }

  // On the balloon's side of the subject first: the tail then leads into
  // the arrow. Beside the subject, or above it, the arrow points down at the
  // subject's top: a figure's picture has room below its feet.
  void place_arrow() {
    arrow_place.reset();
    if (!arrow_subject || !arrows.loaded() || balloon == nullptr) return;
    const Box& subject = *arrow_subject;
    const Box object = arrow_object.value_or(subject);
    const int x = arrow_x(subject);
    const Box body = balloon_box();
    const bool balloon_below = body.top >= subject.bottom;
    for (const bool up : {balloon_below, !balloon_below}) {
      const ArrowPlace place = arrow_on(subject, up, x);
      const Box taken = arrows.box(place);
      const Box shaft = arrow_shaft(place, subject);
      if (math::lies_within(taken, owner_room()) && !math::overlaps(shaft, body) && !math::overlaps(shaft, object)) {
        arrow_place = place;
        return;
      }
    }
  }

  void arrive() {
    move_balloon(target);
    arrows.restart();
    arrived = true;
    place_arrow();
    if (closing) closed = true;
  }

  void step(float s) {
    const Vector d = minus(target, position);
    const float distance = d.length();
    if (distance > 1) velocity = velocity + d * (accel_k * s);
    velocity = velocity * inertia_k;
    position = position + velocity * s;
    keep_swing_in_room();
  }

  // A swing past the target stops at the room's edges (or at the target,
  // where that lies beyond them): the balloon stays whole in its room while
  // it falls into place and while it flies off.
  void keep_swing_in_room() {
    const math::Dimensions2<int> size = balloon->dimensions();
    const Box inside = current_room();
    const float left = std::min(static_cast<float>(inside.left), target.x);
    const float right = std::max(static_cast<float>(inside.right - size.width), target.x);
    const float top = std::min(static_cast<float>(inside.top), target.y);
    const float bottom = std::max(static_cast<float>(inside.bottom - size.height), target.y);
    if (position.x > right || position.x < left) {
      position.x = std::clamp(position.x, left, right);
      velocity.x = 0;
    }
    if (position.y > bottom || position.y < top) {
      position.y = std::clamp(position.y, top, bottom);
      velocity.y = 0;
    }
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

void TutorialBalloon::keep_inside_room() {
  impl_->balloon->set_position(impl_->kept_in_room(impl_->balloon_position()));
}

math::Vector2<int> TutorialBalloon::tail_vector() const {
  return tail_vector_on(hangs_below(), hangs_right());
}

math::Vector2<int> TutorialBalloon::tail_vector_on(bool below, bool right) const {
  const math::Point2<int> offset =
      kite::tooltip_offset(impl_->balloon->dimensions(), below, right, impl_->tail_offset);
  return {offset.x, offset.y};
}


// A balloon that cannot lie lower than the room's top falls no way at all.
void TutorialBalloon::start_fall(const std::vector<Box>& keep_clear, bool across) {
  Impl& m = *impl_;
  m.target = to_vector(m.balloon_position());
  m.entry = m.clearest_entry(keep_clear, across);
  m.position = m.entry_place(m.entry, m.target);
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
  if (m.arrived) m.arrows.advance(dt);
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
  if (minus(m.position, m.target).length() < 1 || m.flight_time >= max_flight_seconds) m.arrive();
}

// Off the way it came.
void TutorialBalloon::start_closing() {
  Impl& m = *impl_;
  m.arrived = false;
  const math::Point2<int> at = m.balloon_position();
  m.target = m.entry_place(m.entry, to_vector(at), true);
  m.position = to_vector(at);
  m.velocity = m.speed;
  m.flight_time = 0;
  m.move_balloon(m.position);
  m.closing = true;
}

void TutorialBalloon::set_target(const math::Point2<int>& place) {
  const math::Point2<int> kept = impl_->kept_in_room(place);
  impl_->target.x = static_cast<float>(kept.x);
  if (!impl_->closing) impl_->target.y = static_cast<float>(kept.y);
}

void TutorialBalloon::follow_across(const math::Point2<int>& place) {
  Impl& m = *impl_;
  set_target(place);
  m.position.x = m.target.x;
  m.velocity.x = 0;
}

void TutorialBalloon::carry_to(const math::Point2<int>& place) {
  Impl& m = *impl_;
  const Vector from = m.target;
  set_target(place);
  const Vector by = minus(m.target, from);
  m.position = {m.position.x + by.x, m.position.y + by.y};
}

// The arrow goes along, so that it stays with a balloon that follows an
// object.
void TutorialBalloon::move_to(const math::Point2<int>& point) {
  impl_->balloon->set_position(impl_->kept_in_room(point));
  if (impl_->arrived) impl_->place_arrow();
}

int TutorialBalloon::arrow_length() const { return impl_->arrows.length(); }

void TutorialBalloon::aim_arrow(const std::optional<Box>& subject, const std::optional<Box>& object_box) {
  impl_->arrow_subject = subject;
  impl_->arrow_object = object_box;
  if (impl_->arrived) impl_->place_arrow();
}

std::optional<math::Point2<int>> TutorialBalloon::arrow_tip() const {
  const Impl& m = *impl_;
  if (!m.arrived || m.closing || !m.arrow_place) return std::nullopt;
  return m.arrow_place->tip;
}

std::optional<TutorialBalloon::Box> TutorialBalloon::arrow_subject() const {
  if (!arrow_tip()) return std::nullopt;
  return impl_->arrow_subject;
}

bool TutorialBalloon::fits(const math::Point2<int>& at, const Box& room) const {
  return math::lies_within(Box(at, impl_->balloon->dimensions()), room);
}

bool TutorialBalloon::lies_clear(const math::Point2<int>& at, bool below, const Box& room,
                                 const std::vector<Box>& boxes) const {
  const Box hiding = impl_->hiding_box(at, below);
  const auto hidden = [&hiding](const Box& box) { return math::overlaps(hiding, box); };
  return fits(at, room) && std::none_of(boxes.begin(), boxes.end(), hidden);
}

namespace {

// The given side first, then its other horizontal side, then the other
// vertical one.
std::array<TutorialBalloon::Side, 4> sides_from(const TutorialBalloon::Side& given) {
  const auto [below, right] = given;
  return {{{below, right}, {below, !right}, {!below, right}, {!below, !right}}};
}

std::optional<TutorialBalloon::Side> first_side(const TutorialBalloon::Side& given,
                                                const std::function<bool(const TutorialBalloon::Side&)>& takes) {
  for (const TutorialBalloon::Side& side : sides_from(given))
    if (takes(side)) return side;
  return std::nullopt;
}

template <class Visit>
void for_each_side(const TutorialBalloon::Side& given, Visit visit) {
  for (const TutorialBalloon::Side& side : sides_from(given)) visit(side);
}

// How much of the boxes the placed balloon covers, each box by the share of
// it hidden: a button hidden whole weighs more than a corner of a figure,
// however few its pixels.
double covered_share(const TutorialBalloon::Box& placed, const std::vector<TutorialBalloon::Box>& boxes) {
  double covered = 0;
  for (const TutorialBalloon::Box& box : boxes) {
    const double area = static_cast<double>(box.right - box.left) * (box.bottom - box.top);
    if (area > 0) covered += math::overlap_area(placed, box) / area;
  }
  return covered;
}

}  // namespace

// The balloon over its whole way in from that edge, less the end of its
// tail.
double TutorialBalloon::Impl::sweep_hides(Entry way, const std::vector<Box>& keep_clear) const {
  const bool below = balloon->is_flipped_vertically();
  const Box from = hiding_box(math::round_to_point2(entry_place(way, target)), below);
  return covered_share(joined_box(hiding_box(math::round_to_point2(target), below), from), keep_clear);
}

std::optional<TutorialBalloon::Side> TutorialBalloon::clear_side(const Side& given, const PlaceOnSide& place_on,
                                                                 const Box& room, const std::vector<Box>& boxes) const {
  return first_side(given, [&](const Side& side) {
    return lies_clear(place_on(side.first, side.second), side.first, room, boxes);
  });
}

// The tip keeps as far in from the figure's sides as the arrow does, so
// that the arrow stands under it.
math::Point2<int> TutorialBalloon::tip_on(const Aim& aim, int x, const Hanging& how, int gap) const {
  const auto [below, right] = how.side;
  const Box& whole = aim.whole;
  const Box& figure = aim.figure;
  if (how.aside) {
    const int off = impl_->tail_offset + aside_margin;
    return {right ? whole.right + off : whole.left - off, below ? whole.top : whole.bottom};
  }
  // Nothing that belongs to the figure lies beyond its edge on that side.
  const bool figure_edge = below ? whole.bottom <= figure.bottom : whole.top >= figure.top;
  if (how.close && figure_edge) gap = 0;
  const Box& over = gap > 0 ? aim.arrow : aim.figure;
  const int first = over.left + arrow_side_inset;
  const int last = over.right - 1 - arrow_side_inset;
  int across = (over.left + over.right) / 2;
  if (first <= last) across = how.shifted ? (right ? first : last) : std::clamp(x, first, last);
  const Box inside = impl_->current_room();
  const bool on_edge = gap == 0 && figure_edge;
  if (below)
    return {across, std::max(on_edge ? figure.bottom - 1 - tail_tip_depth : whole.bottom + gap, inside.top)};
  return {across, std::min(on_edge ? figure.top + tail_tip_depth : whole.top - gap, inside.bottom)};
}

bool TutorialBalloon::rests_on_edge(const math::Point2<int>& tip, const Box& figure, bool below) {
  const int depth = below ? figure.bottom - 1 - tip.y : tip.y - figure.top;
  return figure.left <= tip.x && tip.x < figure.right && 0 <= depth && depth <= tail_tip_depth + tail_tip_slack;
}

TutorialBalloon::Hanging TutorialBalloon::best_hanging(const Side& given, const PlaceHanging& place_on, const Box& room,
                                                      const std::vector<Box>& boxes, const Reach& reach,
                                                      const std::vector<Box>& essentials) const {
  // Each way on the given side, in the order they are tried.
  std::vector<Hanging> ways{{given}, {given, true}};
  if (reach.close) ways.insert(ways.end(), {{given, false, true}, {given, true, true}});
  if (reach.aside) ways.push_back({given, false, false, true});
  for (const Hanging& way : ways) {
    const auto place_so = [&](bool below, bool right) {
      Hanging there = way;
      there.side = {below, right};
      return place_on(there);
    };
    if (const std::optional<Side> side = clear_side(given, place_so, room, boxes)) {
      Hanging found = way;
      found.side = *side;
      return found;
    }
  }
  std::optional<Hanging> least;
  Hidden least_hidden;
  for (const Hanging& way : ways)
    for_each_side(given, [&](const Side& side) {
      Hanging how = way;
      how.side = side;
      const math::Point2<int> at = place_on(how);
      if (!fits(at, room)) return;
      const Hidden hides = hidden(at, side.first, boxes, essentials);
      if (!least || hides < least_hidden) {
        least = how;
        least_hidden = hides;
      }
    });
  return least.value_or(Hanging{given});
}

double TutorialBalloon::covered(const math::Point2<int>& at, bool below, const std::vector<Box>& boxes) const {
  return covered_share(impl_->hiding_box(at, below), boxes);
}

TutorialBalloon::Hidden TutorialBalloon::hidden(const math::Point2<int>& at, bool below, const std::vector<Box>& boxes,
                                                const std::vector<Box>& essentials) const {
  return {covered(at, below, essentials), covered(at, below, boxes)};
}

TutorialBalloon::Box TutorialBalloon::owner_room() const { return impl_->owner_room(); }

void TutorialBalloon::set_room(const Box& room) { impl_->room = room; }


bool TutorialBalloon::hangs_below() const { return impl_->balloon->is_flipped_vertically(); }

bool TutorialBalloon::hangs_right() const { return impl_->balloon->is_flipped_horizontally(); }

void TutorialBalloon::hang(bool below, bool right) {
  Impl& m = *impl_;
  if (below != hangs_below()) m.balloon->flip_vertically();
  if (right != hangs_right()) m.balloon->flip_horizontally();
}

bool TutorialBalloon::arrived() const { return impl_->arrived; }
bool TutorialBalloon::flying_off() const { return impl_->closing; }
bool TutorialBalloon::closed() const { return impl_->closed; }
void TutorialBalloon::set_closed() { impl_->closed = true; }

bool TutorialBalloon::hits_balloon(const math::Point2<int>& point) const {
  return impl_->balloon && balloon_box().contains(point);
}

TutorialBalloon::Box TutorialBalloon::balloon_box() const { return impl_->balloon_box(); }

TutorialBalloon::Box TutorialBalloon::body_box() const {
  return impl_->hiding_box(impl_->balloon_position(), hangs_below());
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
