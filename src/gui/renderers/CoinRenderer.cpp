/*
 * Plans a coin's whole flight at construction and then plays it back. The constructor reads the
 * speed, lays three timed points into the flight and draws the star times from the flight's
 * length, so these steps must keep their order. An update then changes the speed, advances the
 * flight by a step scaled with it, moves the coin there and sheds the stars that are due from the
 * new position. Stars run on their own clock, which counts unscaled time. Random draws are made
 * while the flight's own sequence, if given, is entered.
 */
#include "gui/renderers/CoinRenderer.hpp"

#include <algorithm>
#include <cmath>
#include <list>
#include <optional>
#include <set>

#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/screens/AnimationSpot.hpp"
#include "corva/math/random.hpp"
#include "engine/MemoryImage.hpp"
#include "engine/Truncate.hpp"
#include "gui/renderers/AnimationSpotRenderer.hpp"
#include "gui/renderers/InterpolatorsManager.hpp"
#include "gui/renderers/OwnRandomSequence.hpp"

namespace corva::tidewell::gui {

namespace {

using Point = CoinRenderer::Point;

constexpr float two_pi = 6.2831855f;
// A skin's star rate bounds nothing by itself: a flight sheds at most these.
constexpr int most_stars = 64;
// A flight that slows down (a negative acceleration) still arrives: it never
// goes slower than this share of its starting speed.
constexpr float slowest_share = 0.1f;

// The draws of one step come from the flight's own sequence when it has one.
class Draws {
 public:
  // The sequence stays entered for as long as this object lives, so it must be a named local
  // spanning all the draws; without a sequence nothing is entered.
  explicit Draws(OwnRandomSequence* sequence) {
    if (sequence != nullptr) entered_.emplace(*sequence);
  }

 private:
  std::optional<OwnRandomSequence::Entered> entered_;
};

// A whole image row count: at least one, so that no cell is of zero height.
std::shared_ptr<Kite::MemoryImage> strip(kite::Skin& skin, const std::string& node, const char* rows) {
  std::shared_ptr<Kite::MemoryImage> image = skin.node_image(node);
  const int count = skin.float_value(node, rows);
  // The row count is set on the shared image itself, before its cells are measured to place the
  // coin.
  if (image) image->mNumRows = std::max(1, count);
  return image;
}

// No speed, or one so small that the time is no number, arrives at once.
float time_to_cover(float distance, float speed) {
  // 200 units at speed 100 take 2 seconds. A speed of 0 gives infinity or, for no distance, not a
  // number; both become 0.
  const float time = distance / speed;
  return speed > 0 && std::isfinite(time) ? time : 0.0f;
}

Point difference(const Point& to, const Point& from) { return {to.x - from.x, to.y - from.y}; }

}  // namespace

struct CoinRenderer::Impl {
  struct Star {
    float start = 0;
    std::shared_ptr<AnimationSpotRenderer> renderer;
  };

  std::string path;
  Callback arrival;
  InterpolatorsManager flight;
  // Declared before the coin, which is given a bare pointer to this image, so that the image is
  // released after it.
  std::shared_ptr<Kite::MemoryImage> coin_image;
  kite::AnimationSpot coin;
  float initial_speed = 0;
  float speed = 0;
  float acceleration = 0;
  std::list<Star> stars;
  float star_clock = 0;
  // Clock times of the stars still to be shed. They are sorted, so the first is the next due, and
  // equal times are all kept.
  std::multiset<float> star_times;
  // The look of a star, read with the flight.
  std::shared_ptr<Kite::MemoryImage> star_image;
  float star_speed = 0;
  float star_acceleration = 0;
  float star_play_time = 0;
  std::shared_ptr<OwnRandomSequence> sequence;

  void read_motion(kite::Skin& skin) {
    initial_speed = math::random_float(0.75f, 1.25f) * skin.float_variator(path, "speed");
    speed = initial_speed;
    acceleration = math::random_float(0.75f, 1.25f) * skin.float_variator(path, "acceleration");
  }

  // Leaves the start at rest, passes a control point off the straight line
  // and comes to rest at the finish.
  void plan_path(const Point& start, const Point& finish) {
    const Point d = difference(finish, start);
    const Point normal{d.y, -d.x};
    const float k1 = math::random_float(-0.25f, 0.25f);
    const float k2 = math::random_float(0.4f, 0.6f);
    // The normal is as long as the straight line, so the bend is at most a quarter of the
    // distance. From (0, 0) to (100, 0) with k2 0.5 and k1 0.2 the middle is (50, -20); at speed
    // 100 each leg of about 53.9 takes about 0.54 seconds.
    const Point middle = start + d * k2 + normal * k1;
    const float t1 = time_to_cover(difference(middle, start).length(), initial_speed);
    const float t2 = t1 + time_to_cover(difference(finish, middle).length(), initial_speed);
    InterpolatorsKeys keys;
    keys.path = {{0, start.x, start.y}, {t1, middle.x, middle.y}, {t2, finish.x, finish.y}};
    flight.set_keys(keys);
  }

  void load_coin(kite::Skin& skin) {
    const std::string node = path + "/coin";
    coin_image = strip(skin, node, "n_rows");
    const float play_time = skin.float_variator(node, "play-time");
    coin.set_animation(coin_image.get());
    coin.set_loop(true);
    coin.set_play_time(play_time);
    coin.play();
  }

  void load_stars(kite::Skin& skin) {
    const std::string node = path + "/stars";
    star_image = strip(skin, node, "num_rows");
    const float rate = skin.float_variator(node, "stars_per_sec");
    star_speed = skin.float_variator(node, "speed_abs");
    star_acceleration = skin.float_variator(node, "accel");
    star_play_time = skin.float_variator(node, "play_time");
    const float duration = flight.range_hi() >= flight.range_lo() ? flight.range_hi() - flight.range_lo() : 0.0f;
    // A 2 second flight at 10 stars per second plans 20; at 50 per second the 100 are cut to 64. A
    // negative rate gives none.
    const int count = std::clamp(Kite::TruncateToInt(static_cast<double>(duration) * rate), 0, most_stars);
    for (int i = 0; i < count; ++i) star_times.insert(star_clock + math::random_float(0, duration));
  }

  void place_coin() {
    if (flight.path_empty() || !coin_image) return;
    const float cell_width = static_cast<float>(coin_image->GetCelWidth());
    const float cell_height = static_cast<float>(coin_image->GetCelHeight());
    const Point& at = flight.position();
    // The path gives the coin's centre, and half a cell is taken off for its corner: a 40 by 40
    // cell at (100, 100) is placed at (80, 80).
    coin.set_exact_position(at.x - cell_width / 2, at.y - cell_height / 2);
  }

  // The flight's clock runs in seconds at the starting speed.
  float flight_step(float dt) const {
    if (!(initial_speed > 0)) return dt;
    // With a starting speed of 100, a speed of 150 runs the flight's clock 1.5 times as fast as
    // real time, while a speed of 5, or one below 0, is held at a tenth.
    return dt * std::max(speed / initial_speed, slowest_share);
  }

  void update_stars(float dt) {
    star_clock += dt;
    // Stars already out move first, so one shed below is not advanced in the step that sheds it.
    for (auto star = stars.begin(); star != stars.end();) {
      if (star->start <= star_clock) {
        star->renderer->update(dt);
        if (star->renderer->is_finished()) {
          star = stars.erase(star);
          continue;
        }
      }
      ++star;
    }
    // A long step sheds every star that came due in it, all from the same position.
    while (!star_times.empty() && *star_times.begin() <= star_clock) {
      star_times.erase(star_times.begin());
      shed_star();
    }
  }

  void shed_star() {
    const float angle = math::random_unit() * two_pi;
    const Point direction{std::cos(angle), std::sin(angle)};
    const float rotation = math::random_float(0, two_pi);
    // Velocity and acceleration share one direction, so a star keeps to a straight line; its
    // rotation is drawn separately.
    auto renderer = std::make_shared<AnimationSpotRenderer>(star_image, flight.position(), rotation,
                                                            direction * star_speed, direction * star_acceleration,
                                                            0.0f, star_play_time, true, -1, false, true);
    stars.push_back({star_clock, std::move(renderer)});
  }
};

CoinRenderer::CoinRenderer(kite::Control& parent, const std::string& path, const Point& start,
                           std::shared_ptr<OwnRandomSequence> sequence)
    : CoinRenderer(parent, path, start,
                   [&path] {
                     const math::Point2<int> finish = kite::properties_skin()->position(path + "/finish-position");
                     return Point{static_cast<float>(finish.x), static_cast<float>(finish.y)};
                   }(),
                   std::move(sequence)) {}

CoinRenderer::CoinRenderer(kite::Control& parent, const std::string& path, const Point& start, const Point& finish,
                           std::shared_ptr<OwnRandomSequence> sequence)
    : BasicRenderer(overlay_layer), impl_(std::make_unique<Impl>()) {
  Impl& impl = *impl_;
  impl.path = path;
  impl.sequence = std::move(sequence);
  kite::Skin& skin = *kite::properties_skin();
  {
    const Draws draws(impl.sequence.get());
    impl.read_motion(skin);
    impl.plan_path(start, finish);
    impl.load_coin(skin);
    impl.load_stars(skin);
  }
  impl.place_coin();
  set_input_transparent(true);
  parent.add_child(*this);
}

CoinRenderer::~CoinRenderer() = default;

void CoinRenderer::set_arrival_callback(Callback callback) { impl_->arrival = std::move(callback); }

const CoinRenderer::Point& CoinRenderer::position() const { return impl_->flight.position(); }
const InterpolatorsManager& CoinRenderer::flight() const { return impl_->flight; }
int CoinRenderer::stars_shining() const { return static_cast<int>(impl_->stars.size()); }
int CoinRenderer::stars_waiting() const { return static_cast<int>(impl_->star_times.size()); }

bool CoinRenderer::is_finished() const { return impl_->flight.is_finished() || !impl_->coin.has_animation(); }

void CoinRenderer::update(float dt) {
  Impl& impl = *impl_;
  impl.speed += impl.acceleration * dt;
  impl.coin.update(dt);
  impl.flight.update(impl.flight_step(dt));
  impl.place_coin();
  {
    const Draws draws(impl.sequence.get());
    impl.update_stars(dt);
  }
  // Called last, so the callback sees the coin and stars as this step left them. An empty callback
  // must be skipped, since calling it would throw.
  if (impl.flight.is_finished() && impl.arrival) impl.arrival();
}

void CoinRenderer::on_draw(Kite::Graphics& g) {
  for (const Impl::Star& star : impl_->stars)
    if (star.start <= impl_->star_clock) star.renderer->draw(g);
  if (impl_->coin.is_visible()) impl_->coin.draw(&g);
}

}  // namespace corva::tidewell::gui
