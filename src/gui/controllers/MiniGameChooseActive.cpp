/*
 * Runs a board of spots with one active at a time and values a press by whether it lands on that
 * one. Construction loads the pictures, positions and times under base_path and then gives out the
 * active role for the first time. After that update() moves the role and runs the mission clock,
 * while process_event() judges presses; both end the game through finish(). Everything that needs
 * the active spot takes the front of the vector, so move_active_role() must keep it there.
 */
#include "gui/controllers/MiniGameChooseActive.hpp"

#include <utility>
#include <vector>

#include "corva/kite/KitePropertyHolder.hpp"
#include "corva/kite/properties/PropertyValueUpdater.hpp"
#include "corva/kite/screens/ImageSpot.hpp"
#include "corva/kite/screens/StringSpot.hpp"
#include "corva/math/random.hpp"
#include "corva/replace_all.hpp"
#include "gui/controllers/minigame_loading.hpp"

namespace corva::tidewell::gui {

namespace {

// One place of the board: its normal and its active picture stand at the
// same position, and the one shown depends on whether the spot is active.
struct TriggerSpot {
  std::shared_ptr<kite::ImageSpot> normal = std::make_shared<kite::ImageSpot>();
  std::shared_ptr<kite::ImageSpot> active = std::make_shared<kite::ImageSpot>();
  bool is_active = false;

  // Both pictures move together, because the hit area is taken from the active one while the
  // normal one may be on show.
  void move_to(const math::Point2<int>& position) {
    normal->set_position(position);
    active->set_position(position);
  }
  void draw(Kite::Graphics* g) const { (is_active ? active : normal)->draw(g); }
};

}  // namespace

struct MiniGameChooseActive::Impl {
  std::string base_path;
  kite::ImageSpot background;
  bool finished = false;
  // The active spot is always the first.
  std::vector<std::shared_ptr<TriggerSpot>> spots;
  float switch_countdown = 0.0f;
  float period = 0.0f;
  MiniGameMissionTime mission_time;
  kite::StringSpot mission_time_text;
  // Kept as long as the game, since the spots get their positions through updaters registered with
  // these holders.
  MiniGameHolders holders;
  MiniGameMoney money;

  explicit Impl(std::string base) : base_path(std::move(base)) {
    load_minigame_image_spot(background, base_path + "/background", {}, holders);
    load_minigame_text_spot(mission_time_text, base_path + "/mission-time", holders);
    load_board();
    auto holder = minigame_holder(base_path);
    const float period_min = holder->get_float("time_activity_min", 0.0f);
    const float period_max = holder->get_float("time_activity_max", 1.0f);
    // Drawn once per game: the switches of one game are evenly spaced, while two games may differ.
    period = math::random_float(period_min, period_max);
    mission_time.read(base_path, holders);
    money = MiniGameMoney::read(base_path);
    // Has to follow load_board(), as no spot is active until this call.
    move_active_role();
    switch_countdown = period;
  }

  void load_board() {
    const unsigned count = read_minigame_count(*minigame_holder(base_path), "n_images", 0);
    auto pictures = minigame_holder(base_path + "/spots");
    const unsigned variants = read_minigame_count(*pictures, "n_spots", 0);
    std::string folder = pictures->value_text("path", "");
    // The variant is drawn once, before the loop, which is what makes all spots of the board look
    // alike.
    replace_all(folder, "%spot_n%", draw_minigame_variant(variants));
    // Counts from 1 because the index goes into the position path.
    for (unsigned i = 1; i <= count; ++i) {
      auto spot = std::make_shared<TriggerSpot>();
      show_minigame_image(*spot->normal, minigame_image(folder + "/normal"));
      show_minigame_image(*spot->active, minigame_image(folder + "/active"));
      spots.push_back(spot);
      auto holder = minigame_holder(minigame_position_path(base_path, i));
      // The position arrives through the updater and the returned value is not used. The lambda
      // holds its own shared pointer to the spot, so it stays valid after the loop.
      holder->get_point("position", {0, 0},
                        properties::make_property_value_updater<const math::Point2<int>&>(
                            [spot](const math::Point2<int>& position) { spot->move_to(position); }));
      holders.push_back(std::move(holder));
    }
  }

  // With two or more spots the role always goes to another one.
  void move_active_role() {
    const int count = static_cast<int>(spots.size());
    // Index 0 is the current holder, so the draw starts at 1. With A, B, C, D and index 2 drawn, C
    // becomes active and the order turns into C, B, A, D. The board must have at least one spot.
    const int next = count == 1 ? 0 : math::random_int(1, count - 1);
    spots.front()->is_active = false;
    spots[next]->is_active = true;
    // Only the order in the vector changes; each spot keeps its place on the board.
    std::swap(spots.front(), spots[next]);
  }

  void count_down_switch(float dt) {
    // A period that is not above 0 (a NaN too) never moves the role.
    if (!(switch_countdown > 0.0f)) return;
    switch_countdown -= dt;
    if (switch_countdown > 0.0f) return;
    // Starts a full period and drops any overshoot: with 0.1 left, a dt of 0.3 and a period of 1,
    // the next switch is 1 away, not 0.8. One call therefore moves the role at most once.
    switch_countdown = period;
    move_active_role();
  }

  math::Rectangle2<int> active_rect() const { return spots.front()->active->rect(); }
};

MiniGameChooseActive::MiniGameChooseActive(const std::string& base_path)
    : impl_(std::make_unique<Impl>(base_path)) {}

MiniGameChooseActive::~MiniGameChooseActive() = default;

void MiniGameChooseActive::update(float dt) {
  impl_->count_down_switch(dt);
  if (impl_->mission_time.count_down(dt, impl_->mission_time_text)) finish(impl_->money.min);
}

void MiniGameChooseActive::draw(Kite::Graphics* g) {
  impl_->background.draw(g);
  for (const auto& spot : impl_->spots) spot->draw(g);
  impl_->mission_time_text.draw(g);
}

kite::EventCatch MiniGameChooseActive::catch_event(kite::events::Event& event) { return is_select_press(event); }

kite::EventProcessed MiniGameChooseActive::process_event(kite::events::Event& event) {
  const auto point = untaken_press_point(event, position());
  if (!point) return false;
  // The press is judged against the spot active at this moment; a spot that has just lost the role
  // counts as a miss.
  finish(impl_->money.result(impl_->active_rect().contains(*point), impl_->mission_time));
  return true;
}

void MiniGameChooseActive::finish(float result) {
  // The callback runs while is_finished() is still false.
  report_result(result);
  impl_->finished = true;
}

math::Dimensions2<int> MiniGameChooseActive::size() const { return impl_->background.dimensions(); }

bool MiniGameChooseActive::is_finished() const { return impl_->finished; }

math::Rectangle2<int> MiniGameChooseActive::active_spot_rect() const { return impl_->active_rect(); }

std::size_t MiniGameChooseActive::spot_count() const { return impl_->spots.size(); }

const std::wstring& MiniGameChooseActive::mission_time_text() const { return impl_->mission_time_text.text(); }

}  // namespace corva::tidewell::gui
