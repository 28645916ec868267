/*
 * Plays finds as a small state machine that moves on by one step per game update. play() steps the
 * current find and, whenever step() reports it over, chooses and begins another in the same
 * update. step() goes from clicking to setting off to walking and back to clicking, until
 * point_to_click() yields no point and end_find() settles the result. The phase and the click and
 * wait counts belong to the current find, while the passed-over set and the taken count last from
 * find to find.
 */
#include "main/SearchLevelFinder.hpp"

#include <algorithm>
#include <vector>

#include "gui/characters/SubjectTrajectoryControllerBase.hpp"
#include "gui/controllers/ItemSearchingProperty.hpp"
#include "gui/controllers/ItemVisualProperty.hpp"
#include "gui/controllers/SubjectCommonProperty.hpp"
#include "gui/desktop/GameDesktopSearching.hpp"
#include "logic/Game.hpp"
#include "logic/Item.hpp"
#include "logic/ItemSystem.hpp"
#include "logic/SearchMissionBase.hpp"
#include "logic/Seller.hpp"

namespace corva::tidewell {

namespace {

// A seller without a trajectory controller counts as standing still.
bool seller_walks(const logic::Seller& seller) {
  const auto trajectory = gui::subject_trajectory_controller(seller);
  return trajectory && trajectory->is_moving();
}

// Left squared because only the order of distances matters: offsets of 3 and 4 give 25.
int squared_distance(const SearchLevelFinder::Point& a, const SearchLevelFinder::Point& b) {
  return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

}  // namespace

SearchLevelFinder::SearchLevelFinder(Click click, Note note, gui::PlayPace pace)
    : click_(std::move(click)), note_(std::move(note)) {
  if (pace != gui::PlayPace::unpaced) pace_.emplace(pace);
}

void SearchLevelFinder::begin(const std::string& id) {
  find_ = id;
  phase_ = Phase::click;
  clicks_ = 0;
  waited_ = 0;
}

// After each click the seller is given a moment to set off, then the time
// to walk there; the find is clicked again once he stands still without it.
bool SearchLevelFinder::step(const logic::ItemSystem& items, const logic::Seller& seller) {
  // Phase changes that need no update go round again at once. A find taken during the walk passes
  // through click, yields no point and ends, all in one call.
  for (;;) {
    switch (phase_) {
      case Phase::over:
        return false;
      case Phase::click: {
        const std::optional<Point> point = point_to_click(items);
        if (!point) {
          end_find(items);
          return false;
        }
        // The phase stays at click while the pace holds back, so the next update works out the
        // point afresh from what covers the find by then.
        if (!pace_allows_click(items, seller)) return true;
        click(*point);
        phase_ = Phase::setting_off;
        waited_ = 0;
        continue;
      }
      case Phase::setting_off:
        // A seller who has no need to move never sets off, so the wait is limited. Five steps
        // return with waited_ going from 1 to 5, and the sixth goes on to walking, which leads
        // straight back to click if he stands still.
        if (seller_walks(seller) || waited_ == updates_to_set_off) {
          phase_ = Phase::walking;
          waited_ = 0;
          continue;
        }
        ++waited_;
        return true;
      case Phase::walking:
        // Success, standing still and running out of time share one exit, because point_to_click()
        // then decides between another click and the end.
        if (is_found(items, find_) || !seller_walks(seller) || waited_ == updates_to_take) {
          phase_ = Phase::click;
          continue;
        }
        ++waited_;
        return true;
    }
  }
}

std::optional<SearchLevelFinder::Point> SearchLevelFinder::point_to_click(const logic::ItemSystem& items) {
  const auto item = items.find(find_);
  // The spent clicks are checked only on the way to a new click, so the third click still gets its
  // full wait before the find is given up.
  if (!item || is_found(items, find_) || clicks_ == clicks_a_find) return std::nullopt;
  const std::optional<Point> point = click_point(items, item);
  if (!point) tell("nothing of " + find_ + " to click");
  return point;
}

bool SearchLevelFinder::pace_allows_click(const logic::ItemSystem& items, const logic::Seller& seller) {
  if (!pace_) return true;
  // The item is dereferenced unchecked: step() calls this only after point_to_click() has found it
  // in the same step.
  const gui::PersonPace::Chance find{0, items.find(find_)->serial()};
  pace_->look({find});
  if (!pace_->may_act(seller_walks(seller)) || !pace_->has_reacted_to(find)) return false;
  // Recorded only when permission is given, since step() clicks right after a true result.
  pace_->acted(true);
  return true;
}

void SearchLevelFinder::click(const Point& point) {
  click_(point.x, point.y);
  tell("click " + find_ + " at " + std::to_string(point.x) + "," + std::to_string(point.y));
  ++clicks_;
}

void SearchLevelFinder::end_find(const logic::ItemSystem& items) {
  // From here on step() returns false until begin() names another find.
  phase_ = Phase::over;
  if (is_found(items, find_))
    ++taken_;
  else
    passed_over_.insert(find_);
}

void SearchLevelFinder::play(const gui::GameDesktopSearching& level) {
  const auto mission = std::dynamic_pointer_cast<logic::SearchMissionBase>(level.mission());
  const auto& seller = level.game().seller();
  if (!mission || mission->is_over() || !level.items() || !seller) return;
  // The clock is stored only on updates that get past the checks above, so time spent in skipped
  // ones is included in the next difference.
  if (pace_) pace_->advance(mission->elapsed_time() - level_clock_);
  level_clock_ = mission->elapsed_time();
  const logic::ItemSystem& items = *level.items();
  // A find that is over makes room for the next in the same update; the
  // mission's finds bound how many can begin.
  for (int begun = 0; !step(items, *seller); ++begun) {
    const std::string next = next_find(items, *mission);
    if (next.empty() || begun > mission->remaining_count()) return;
    begin(next);
  }
}

std::string SearchLevelFinder::next_find(const logic::ItemSystem& items, const logic::SearchMissionBase& mission) {
  std::string next = first_clickable(items, mission);
  // Finds passed over get another turn only when no other can be clicked. An empty result after
  // the second scan means that nothing can be clicked at present.
  if (next.empty() && !passed_over_.empty()) {
    passed_over_.clear();
    next = first_clickable(items, mission);
  }
  return next;
}

std::string SearchLevelFinder::first_clickable(const logic::ItemSystem& items,
                                               const logic::SearchMissionBase& mission) const {
  // A negative count would turn into a huge size in the cast, hence the lower limit of 0. The
  // second resize drops the entries that copy_remaining() did not report as filled.
  std::vector<std::string> remaining(static_cast<std::size_t>(std::max(mission.remaining_count(), 0)));
  remaining.resize(static_cast<std::size_t>(
      std::max(mission.copy_remaining(remaining.data(), static_cast<int>(remaining.size())), 0)));
  for (const std::string& id : remaining) {
    if (passed_over_.contains(id)) continue;
    const auto item = items.find(id);
    if (item && click_point(items, item)) return id;
  }
  return {};
}

bool SearchLevelFinder::is_found(const logic::ItemSystem& items, const std::string& id) {
  const auto item = items.find(id);
  // An item that is missing or has no searching property counts as not found, so end_find() passes
  // it over.
  const auto searching = item ? gui::item_searching_property(*item) : nullptr;
  return searching && searching->is_found();
}

std::optional<SearchLevelFinder::Point> SearchLevelFinder::click_point(const logic::ItemSystem& items,
                                                                      const std::shared_ptr<logic::Item>& item) {
  // The item must not be null; both callers in this class check it first.
  const auto visual = gui::item_visual_property(*item);
  if (!visual || !visual->is_visible()) return std::nullopt;
  // The items after this one are drawn over it.
  std::vector<std::shared_ptr<gui::ItemVisualProperty>> above;
  bool passed = false;
  for (const auto& other : items) {
    if (passed)
      if (const auto cover = gui::item_visual_property(*other); cover && cover->is_visible()) above.push_back(cover);
    // Set after the cover check, so that the item is never counted as its own cover.
    passed = passed || other == item;
  }
  const auto box = visual->bounds();
  const Point middle{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
  std::optional<Point> best;
  for (int y = box.top; y < box.bottom; ++y)
    for (int x = box.left; x < box.right; ++x) {
      const Point point{x, y};
      if (!visual->hit_test(point)) continue;
      bool covered = false;
      for (const auto& cover : above) covered = covered || cover->hit_test(point);
      // The strict comparison keeps the earlier point on a tie, and rows are scanned from the top.
      // In a box from 0 to 4 both ways the middle is 2,2; if only that pixel is covered, 2,1 wins
      // over 1,2, 3,2 and 2,3.
      if (!covered && (!best || squared_distance(point, middle) < squared_distance(*best, middle))) best = point;
    }
  return best;
}

void SearchLevelFinder::tell(const std::string& what) const {
  // The note is optional, and calling an empty std::function would throw.
  if (note_) note_(what);
}

}  // namespace corva::tidewell
