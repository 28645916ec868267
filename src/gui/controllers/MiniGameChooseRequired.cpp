/*
 * Runs a board on which some pictures are right answers and the others wrong ones. Construction
 * settles both counts, loads the texts, adds the required spots and then the trash, and last gives
 * each spot a position by its index. The order in the vector is the only mark of a required spot,
 * so nothing may be inserted before or among the first required_count entries. A press judged in
 * process_event() or the mission time running out in update() ends the game through finish().
 */
#include "gui/controllers/MiniGameChooseRequired.hpp"

#include <algorithm>
#include <utility>

#include "corva/kite/KitePropertyHolder.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/properties/PropertyValueUpdater.hpp"
#include "corva/kite/screens/ImageSpot.hpp"
#include "corva/kite/screens/StringSpot.hpp"
#include "gui/controllers/minigame_loading.hpp"

namespace corva::tidewell::gui {

struct MiniGameChooseRequired::Impl {
  std::string base_path;
  kite::ImageSpot background;
  bool finished = false;
  // The required spots first, then the trash.
  std::vector<std::shared_ptr<kite::ImageSpot>> spots;
  unsigned required_count = 1;
  unsigned trash_count = 2;
  MiniGameMissionTime mission_time;
  kite::StringSpot mission_time_text;
  kite::StringSpot task_text;
  MiniGameHolders holders;
  MiniGameMoney money;

  explicit Impl(std::string base) : base_path(std::move(base)) {
    auto holder = minigame_holder(base_path);
    required_count = read_minigame_count(*holder, "n_required_spots", 1);
    // A board of required spots alone is fine; one without them is not.
    trash_count = std::min(read_minigame_count(*holder, "n_trash_spots", 2, 0), minigame_count_limit - required_count);
    mission_time.read(base_path, holders);
    load_minigame_image_spot(background, base_path + "/background", {}, holders);
    load_minigame_text_spot(mission_time_text, base_path + "/mission-time", holders);
    load_minigame_text_spot(task_text, base_path + "/task", holders);
    // Comes after the task spot is loaded, because it sets that spot's text, and before the trash,
    // because hits_required() counts from the front.
    add_required_spots();
    add_spots(base_path + "/trash-spots", trash_count);
    // Needs the complete list, as each spot's index selects its position.
    place_spots();
    money = MiniGameMoney::read(base_path);
  }

  // Each required spot draws its own variant; the task names the last one's.
  void add_required_spots() {
    const std::string pictures = base_path + "/required-spots";
    const unsigned variants = read_minigame_count(*minigame_holder(pictures), "n_spots", 0);
    for (unsigned i = 0; i < required_count; ++i) {
      const std::string variant = draw_minigame_variant(variants);
      add_spot(pictures, variant);
      // Each pass replaces the text: with variants 2 and 5 drawn in turn, the text of 5 remains,
      // yet a press on either picture counts as right.
      task_text.set_text(kite::skin()->text(base_path + "/spot-" + variant));
    }
  }

  void add_spots(const std::string& pictures, unsigned count) {
    for (unsigned i = 0; i < count; ++i) {
      // The draw is made inside the loop, so each trash spot gets its own variant.
      add_spot(pictures, draw_minigame_variant(read_minigame_count(*minigame_holder(pictures), "n_spots", 0)));
    }
  }

  void add_spot(const std::string& pictures, const std::string& variant) {
    auto spot = std::make_shared<kite::ImageSpot>();
    show_minigame_image(*spot, minigame_element_image(pictures, {{"%spot_n%", variant}}));
    spots.push_back(std::move(spot));
  }

  void place_spots() {
    for (std::size_t i = 0; i < spots.size(); ++i) {
      // Positions count from 1 across both kinds: with 2 required and 3 trash spots, the required
      // ones take positions 1 and 2 and the trash 3 to 5.
      auto holder = minigame_holder(minigame_position_path(base_path, static_cast<unsigned>(i + 1)));
      // The lambda copies the spot's shared pointer rather than the index, so it does not depend
      // on the vector later.
      holder->get_point("position", {0, 0},
                        properties::make_property_value_updater<const math::Point2<int>&>(
                            [spot = spots[i]](const math::Point2<int>& position) { spot->set_position(position); }));
      holders.push_back(std::move(holder));
    }
  }

  bool hits_required(const math::Point2<int>& point) const {
    // The range is valid because the constructor adds exactly required_count spots first. Whole
    // rectangles are tested, not pixels, and a point that lies in both a required and a trash
    // rectangle counts as a hit.
    return std::any_of(spots.begin(), spots.begin() + required_count,
                       [&point](const auto& spot) { return spot->rect().contains(point); });
  }
};

MiniGameChooseRequired::MiniGameChooseRequired(const std::string& base_path)
    : impl_(std::make_unique<Impl>(base_path)) {}

MiniGameChooseRequired::~MiniGameChooseRequired() = default;

void MiniGameChooseRequired::update(float dt) {
  // The clock is not stopped by a press, so finish() can be called again here; the second result
  // goes nowhere, as the callback is used up by then.
  if (impl_->mission_time.count_down(dt, impl_->mission_time_text)) finish(impl_->money.min);
}

void MiniGameChooseRequired::draw(Kite::Graphics* g) {
  impl_->background.draw(g);
  // Later spots are drawn over earlier ones, so trash covers a required picture where they
  // overlap.
  for (const auto& spot : impl_->spots) spot->draw(g);
  impl_->mission_time_text.draw(g);
  impl_->task_text.draw(g);
}

kite::EventCatch MiniGameChooseRequired::catch_event(kite::events::Event& event) { return is_select_press(event); }

kite::EventProcessed MiniGameChooseRequired::process_event(kite::events::Event& event) {
  const auto point = untaken_press_point(event, position());
  if (!point) return false;
  // A miss ends the game just as a hit does; only the amount differs.
  finish(impl_->money.result(impl_->hits_required(*point), impl_->mission_time));
  return true;
}

void MiniGameChooseRequired::finish(float result) {
  report_result(result);
  impl_->finished = true;
}

math::Dimensions2<int> MiniGameChooseRequired::size() const { return impl_->background.dimensions(); }

bool MiniGameChooseRequired::is_finished() const { return impl_->finished; }

std::vector<math::Rectangle2<int>> MiniGameChooseRequired::spot_rects() const {
  std::vector<math::Rectangle2<int>> rects;
  // Keeps the order of the spots, so entry i belongs to position i + 1.
  for (const auto& spot : impl_->spots) rects.push_back(spot->rect());
  return rects;
}

std::size_t MiniGameChooseRequired::required_count() const { return impl_->required_count; }

const std::wstring& MiniGameChooseRequired::task_text() const { return impl_->task_text.text(); }

const std::wstring& MiniGameChooseRequired::mission_time_text() const { return impl_->mission_time_text.text(); }

}  // namespace corva::tidewell::gui
