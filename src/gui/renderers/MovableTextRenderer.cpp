#include "gui/renderers/MovableTextRenderer.hpp"

#include <algorithm>
#include <cmath>
#include <list>

#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/screens/StringSpot.hpp"
#include "corva/kite/sound/sound_loader.hpp"
#include "corva/math/Rectangle2.hpp"
#include "gui/common/clear_place.hpp"
#include "gui/renderers/fixed_step.hpp"

namespace corva::tidewell::gui {

namespace {

using Vec = math::Vector2<float>;
using Box = math::Rectangle2<int>;

const std::string skin_root = "root/game/messages";
const std::string default_style = skin_root + "/default";
// A message that cannot come to rest (a spring that never settles) goes this
// long after its viewing time would have ended, instead of never.
constexpr float longest_flight = 10.0f;
// A message that found no room this long after it was asked for goes
// unshown: what it said is over by then.
constexpr float longest_wait = 3.0f;

Vec to_vector(const math::Point2<int>& point) { return {static_cast<float>(point.x), static_cast<float>(point.y)}; }

// The farthest a message flies past its end point, as a share of its flight:
// the spring's overshoot (or, undamped, its swing), found by flying it once.
float overshoot_share(float inertia_k, float accel_k) {
  constexpr float flight = 1000.0f;
  constexpr int steps = 2000;
  float position = 0, velocity = 0, farthest = 0;
  for (int step = 0; step < steps; ++step) {
    const float to_target = flight - position;
    if (std::abs(to_target) > 1) velocity += to_target * accel_k;
    velocity *= inertia_k;
    position += velocity;
    farthest = std::max(farthest, position - flight);
  }
  return std::isfinite(farthest) ? farthest / flight : 1.0f;
}

// The box moved the least way into the room; one wider or taller than the
// room keeps to its left or top side.
Box moved_into(const Box& box, const Box& room) {
  const math::Dimensions2<int> size = box.dimensions();
  const int left = std::clamp(box.left, room.left, std::max(room.left, room.right - size.width));
  const int top = std::clamp(box.top, room.top, std::max(room.top, room.bottom - size.height));
  return {{left, top}, size};
}

}  // namespace

struct MovableTextRenderer::Impl {
  struct Message {
    std::string path;
    kite::StringSpot spot;
    Vec position;
    Vec velocity;
    Vec target;
    float remaining = 0;
    bool finished = false;
    float accumulator = 0;
    float age = 0;
    // Where it flies from and to, the way it was asked for.
    Point start;
    Point end;
    float waited = 0;
  };
  using MessagePtr = std::unique_ptr<Message>;

  Impl(MovableTextRenderer& renderer, kite::Control& parent_control)
      : owner(renderer),
        parent(parent_control),
        inertia_k(kite::properties_skin()->float_variator(skin_root, "inertia_k")),
        accel_k(kite::properties_skin()->float_variator(skin_root, "accel_k")),
        viewing_time(kite::properties_skin()->float_variator(skin_root, "viewing_time")),
        overshoot(overshoot_share(inertia_k, accel_k)) {}

  void add(const std::string& path, const std::wstring& text, Point start, Point end) {
    kite::Skin& skin = *kite::properties_skin();
    if (!path.empty() && !skin.bool_value(path, "allow_multiple", true) && (shows(path) || awaits(path))) return;
    auto message = std::make_unique<Message>();
    message->path = path;
    style(*message, text);
    const math::Dimensions2<int> size = message->spot.text_dimensions();
    message->spot.set_dimensions(size);
    if (skin.value(path, "align", "") == "center") {
      start.x -= size.width / 2;
      end.x -= size.width / 2;
    }
    message->start = start;
    message->end = end;
    move_off_kept_clear(*message);
    if (clear_for(*message, waiting.end()))
      show(std::move(message));
    else
      waiting.push_back(std::move(message));
  }

  void style(Message& message, const std::wstring& text) const {
    kite::Skin& skin = *kite::properties_skin();
    Kite::Font* font = skin.font_by_id(message.path + "/font");
    if (font == nullptr) font = skin.font_by_id(default_style + "/font");
    const bool own_color = skin.attribute_exist(message.path, "color");
    message.spot.set_font(font);
    message.spot.set_color(skin.color(own_color ? message.path : default_style));
    message.spot.set_text(text);
  }

  bool shows(const std::string& path) const {
    return std::any_of(messages.begin(), messages.end(), [&](const MessagePtr& m) { return m->path == path; });
  }
  bool awaits(const std::string& path) const {
    return std::any_of(waiting.begin(), waiting.end(), [&](const MessagePtr& m) { return m->path == path; });
  }

  Box lane_of(const Message& message) const {
    const math::Dimensions2<int> size = message.spot.dimensions();
    if (size.width <= 0 || size.height <= 0) return {};
    Box lane(message.start, size);
    lane.extend(message.end);
    lane.extend({message.end.x + size.width, message.end.y + size.height});
    const float flight = std::hypot(static_cast<float>(message.end.x - message.start.x),
                                    static_cast<float>(message.end.y - message.start.y));
    const int margin = static_cast<int>(std::ceil(flight * overshoot)) + 1;
    return {lane.left - margin, lane.top - margin, lane.right + margin, lane.bottom + margin};
  }

  // The lane's nearest place in the room clear of what messages keep clear
  // of; start and end go alike. A message asked for by the room's edge
  // (over a find by the screen's side) comes in whole.
  void move_off_kept_clear(Message& message) const {
    if (!kept_clear_boxes || !kept_clear_room) return;
    const Box lane = lane_of(message);
    if (lane.left >= lane.right) return;
    const Box room = kept_clear_room();
    const Point at = clear_place(moved_into(lane, room), {kept_clear_boxes(), {}}, room);
    const math::Vector2<int> by{at.x - lane.left, at.y - lane.top};
    message.start = message.start + by;
    message.end = message.end + by;
  }

  // Its whole flight crosses no message shown, nor one waiting before it in
  // its way. A text of no size is in nobody's way.
  bool clear_for(const Message& message, std::list<MessagePtr>::const_iterator waiting_end) const {
    const Box lane = lane_of(message);
    const auto crosses = [&](const MessagePtr& other) { return math::overlaps(lane, lane_of(*other)); };
    return std::none_of(messages.begin(), messages.end(), crosses) &&
           std::none_of(waiting.cbegin(), waiting_end, crosses);
  }

  void show(MessagePtr message) {
    message->position = to_vector(message->start);
    message->target = to_vector(message->end);
    message->remaining = messages.empty() ? viewing_time : viewing_time * 0.5f;
    message->spot.set_position(math::round_to_point2(message->position));
    const std::string path = message->path;
    messages.push_back(std::move(message));
    kite::Skin& skin = *kite::properties_skin();
    if (!skin.value(path + "/sound", "path", "").empty()) kite::play_sound(skin.path(path + "/sound"), false, false);
    if (attached) parent.add_child(owner);
  }

  // In the order they were asked for; one that waited too long goes.
  void admit_waiting(float dt) {
    for (auto it = waiting.begin(); it != waiting.end();) {
      (*it)->waited += dt;
      if (clear_for(**it, it)) {
        show(std::move(*it));
        it = waiting.erase(it);
      } else if ((*it)->waited > longest_wait) {
        it = waiting.erase(it);
      } else {
        ++it;
      }
    }
  }

  void advance(Message& message, float dt) const {
    message.accumulator += dt;
    while (step <= message.accumulator) {
      message.accumulator -= step;
      const Vec to_target = message.target + -message.position;
      const float distance = to_target.length();
      if (distance > 1) message.velocity = message.velocity + to_target * (1.0f / distance) * (distance * accel_k);
      message.velocity = message.velocity * inertia_k;
      message.position = message.position + message.velocity;
      message.spot.set_position(math::round_to_point2(message.position));
      message.age += step;
      if ((message.target + -message.position).length() < 1) {
        message.remaining -= step;
        if (message.remaining <= 0) {
          message.position = message.target;
          message.finished = true;
        }
      }
      if (message.age >= viewing_time + longest_flight) message.finished = true;
    }
  }

  void update(float dt) {
    for (const auto& message : messages) advance(*message, dt);
    messages.remove_if([](const MessagePtr& message) { return message->finished; });
    admit_waiting(dt);
  }

  void draw(Kite::Graphics& g) const {
    for (const auto& message : messages) message->spot.draw(&g);
  }

  MovableTextRenderer& owner;
  kite::Control& parent;
  bool attached = false;
  float inertia_k;
  float accel_k;
  float viewing_time;
  float overshoot;
  float step = fixed_step();
  std::list<MessagePtr> messages;
  std::list<MessagePtr> waiting;
  std::function<std::vector<Box>()> kept_clear_boxes;
  std::function<Box()> kept_clear_room;
};

MovableTextRenderer::MovableTextRenderer(kite::Control& parent)
    : BasicRenderer(overlay_layer), impl_(std::make_unique<Impl>(*this, parent)) {
  set_input_transparent(true);
}

MovableTextRenderer::~MovableTextRenderer() = default;

void MovableTextRenderer::attach_to_parent() {
  impl_->parent.add_child(*this);
  impl_->attached = true;
}

void MovableTextRenderer::keep_clear_of(std::function<std::vector<Box>()> boxes, std::function<Box()> room) {
  impl_->kept_clear_boxes = std::move(boxes);
  impl_->kept_clear_room = std::move(room);
}

void MovableTextRenderer::clear() {
  impl_->messages.clear();
  impl_->waiting.clear();
}

void MovableTextRenderer::show_message(const std::string& path) {
  kite::Skin& language = *kite::skin();
  impl_->add(path, language.text(path), language.position(path + "/start"), language.position(path + "/end"));
}

void MovableTextRenderer::show_text(const std::string& path, const std::wstring& text, const Point& start,
                                    const Point& end) {
  impl_->add(path, text, start, end);
}

std::vector<MovableTextRenderer::ShownMessage> MovableTextRenderer::messages() const {
  std::vector<ShownMessage> shown;
  for (const auto& message : impl_->messages)
    shown.push_back({message->path, message->spot.text(), message->position, message->target,
                     message->spot.dimensions(), message->remaining});
  return shown;
}

int MovableTextRenderer::waiting_count() const { return static_cast<int>(impl_->waiting.size()); }

bool MovableTextRenderer::says(const std::wstring& text) const {
  const auto same = [&text](const Impl::MessagePtr& message) { return message->spot.text() == text; };
  return std::any_of(impl_->messages.begin(), impl_->messages.end(), same) ||
         std::any_of(impl_->waiting.begin(), impl_->waiting.end(), same);
}

bool MovableTextRenderer::is_finished() const { return false; }

// Once attached, the control tree draws the messages; drawing them here too
// would lay every message twice over itself.
void MovableTextRenderer::draw(Kite::Graphics& g) {
  if (!impl_->attached) impl_->draw(g);
}

void MovableTextRenderer::draw_under(Kite::Graphics&) {}
void MovableTextRenderer::update(float dt) { impl_->update(dt); }
bool MovableTextRenderer::visible_when_paused() const { return false; }
void MovableTextRenderer::on_draw(Kite::Graphics& g) { impl_->draw(g); }

}  // namespace corva::tidewell::gui
