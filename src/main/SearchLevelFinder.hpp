#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "corva/math/Point2.hpp"
#include "gui/controllers/PersonPace.hpp"
#include "gui/controllers/PlayPace.hpp"

namespace corva::tidewell::gui {
class GameDesktopSearching;
}
namespace corva::tidewell::logic {
class Item;
class ItemSystem;
class SearchMissionBase;
class Seller;
}  // namespace corva::tidewell::logic

namespace corva::tidewell {

// A search level played by clicks on its finds, as a player plays it: a
// find is clicked where nothing covers it, and clicked again (three times at
// most) until the seller, walking there with his torch, has taken it. It
// works one step at a time, each step before an update of the game, so that
// the program's own loop and a test's loop can both drive it: either a find
// at a time, named by the caller (begin, step), or the whole level, the next
// find chosen from what the mission still asks (play). At a person's or a
// beginner's pace (PersonPace, over the level's clock) a find is clicked
// the pace's reaction time after it is taken up at the earliest, and every
// click waits for the pace's interval and for the seller's walk to the
// click before.
class SearchLevelFinder {
 public:
  using Point = math::Point2<int>;
  // Clicks the screen at a point.
  using Click = std::function<void(int x, int y)>;
  // Told what the finder did: "click <id> at <x>,<y>" or "nothing of <id> to click".
  using Note = std::function<void(const std::string& what)>;

  static constexpr int clicks_a_find = 3;
  // Updates given to the seller to set off after a click...
  static constexpr int updates_to_set_off = 5;
  // ...and to walk there and take the find (half a minute).
  static constexpr int updates_to_take = 50 * 30;

  explicit SearchLevelFinder(Click click, Note note = {}, gui::PlayPace pace = gui::PlayPace::unpaced);

  // Starts on a find: its first click comes at the next step.
  void begin(const std::string& id);
  // One step of the find begun: true while it waits for the next update,
  // false once the find is over (taken, or left after its clicks, or with
  // nothing of it to click).
  bool step(const logic::ItemSystem& items, const logic::Seller& seller);

  // One step of the whole level, before an update: finds in the order the
  // mission lists them, passing over those with nothing to click for now
  // (hidden, or covered) and, for a while, those its clicks did not take.
  void play(const gui::GameDesktopSearching& level);

  // How many finds the seller took while this finder clicked.
  int taken() const { return taken_; }

  static bool is_found(const logic::ItemSystem& items, const std::string& id);
  // A pixel of the item that no item drawn over it covers, the nearest to
  // its middle; none when the item is hidden or wholly covered.
  static std::optional<Point> click_point(const logic::ItemSystem& items, const std::shared_ptr<logic::Item>& item);

 private:
  enum class Phase { over, click, setting_off, walking };

  // The point to click the find at; none when it is over (taken, its
  // clicks spent, or nothing of it to click).
  std::optional<Point> point_to_click(const logic::ItemSystem& items);
  // Always at once unpaced.
  bool pace_allows_click(const logic::ItemSystem& items, const logic::Seller& seller);
  void click(const Point& point);
  void end_find(const logic::ItemSystem& items);
  std::string next_find(const logic::ItemSystem& items, const logic::SearchMissionBase& mission);
  std::string first_clickable(const logic::ItemSystem& items, const logic::SearchMissionBase& mission) const;
  void tell(const std::string& what) const;

  Click click_;
  Note note_;
  std::optional<gui::PersonPace> pace_;
  // The level's clock at the last play, which the pace follows.
  float level_clock_ = 0;
  std::string find_;
  Phase phase_ = Phase::over;
  int clicks_ = 0;
  int waited_ = 0;
  int taken_ = 0;
  // Finds whose clicks did not take them, passed over until nothing else is left.
  std::set<std::string> passed_over_;
};

}  // namespace corva::tidewell
