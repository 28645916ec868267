#include "gui/renderers/MovableTextRenderer.hpp"

#include <cmath>
#include <list>

#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/screens/StringSpot.hpp"
#include "corva/kite/sound/sound_loader.hpp"
#include "corva/math/Rectangle2.hpp"
#include "gui/renderers/fixed_step.hpp"

namespace corva::tidewell::gui {

namespace {

using Vec = math::Vector2<float>;

const std::string skin_root = "root/game/messages";
const std::string default_style = skin_root + "/default";
// A message that cannot come to rest (a spring that never settles) goes this
// long after its viewing time would have ended, instead of never.
constexpr float longest_flight = 10.0f;

Vec to_vector(const math::Point2<int>& point) { return {static_cast<float>(point.x), static_cast<float>(point.y)}; }

bool overlaps(const math::Rectangle2<int>& a, const math::Rectangle2<int>& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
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

    math::Rectangle2<int> place() const {
      const math::Point2<int> corner = math::round_to_point2(target);
      const math::Dimensions2<int> size = spot.dimensions();
      return {corner.x, corner.y, corner.x + size.width, corner.y + size.height};
    }
  };

  Impl(MovableTextRenderer& renderer, kite::Control& parent_control)
      : owner(renderer),
        parent(parent_control),
        inertia_k(kite::properties_skin()->float_variator(skin_root, "inertia_k")),
        accel_k(kite::properties_skin()->float_variator(skin_root, "accel_k")),
        viewing_time(kite::properties_skin()->float_variator(skin_root, "viewing_time")) {}

  void add(const std::string& path, const std::wstring& text, math::Point2<int> start, math::Point2<int> end) {
    kite::Skin& skin = *kite::properties_skin();
    if (!path.empty() && !skin.bool_value(path, "allow_multiple", true) && shows(path)) return;
    auto message = std::make_unique<Message>();
    message->path = path;
    style(*message, text);
    const math::Dimensions2<int> size = message->spot.text_dimensions();
    message->spot.set_dimensions(size);
    if (skin.value(path, "align", "") == "center") {
      start.x -= size.width / 2;
      end.x -= size.width / 2;
    }
    message->position = to_vector(start);
    message->target = to_vector(keep_clear(end, size));
    message->remaining = messages.empty() ? viewing_time : viewing_time * 0.5f;
    message->spot.set_position(math::round_to_point2(message->position));
    messages.push_back(std::move(message));
    const std::string sound = skin.value(path + "/sound", "path", "");
    if (!sound.empty()) kite::play_sound(skin.path(path + "/sound"), false, false);
    if (attached) parent.add_child(owner);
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
    for (const auto& message : messages)
      if (message->path == path) return true;
    return false;
  }

  // The end point moved up, a text height at a time, until the message
  // overlaps none shown; where there is no room above, it stays. A text of
  // no height cannot move away from anything and keeps its end point.
  math::Point2<int> keep_clear(const math::Point2<int>& end, const math::Dimensions2<int>& size) const {
    if (size.height <= 0) return end;
    math::Rectangle2<int> rect{end.x, end.y, end.x + size.width, end.y + size.height};
    for (auto it = messages.begin(); it != messages.end();) {
      if (!overlaps(rect, (*it)->place())) {
        ++it;
        continue;
      }
      rect.top -= size.height;
      rect.bottom -= size.height;
      if (rect.top < 0) return end;
      it = messages.begin();
    }
    return {rect.left, rect.top};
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
    messages.remove_if([](const std::unique_ptr<Message>& message) { return message->finished; });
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
  float step = fixed_step();
  std::list<std::unique_ptr<Message>> messages;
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
