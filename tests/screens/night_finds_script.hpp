// The night search level played by clicks on its finds, as a player plays
// it: each find clicked until the seller, walking there with his torch, has
// taken it. Shared by the tests that play the level on the screen and the
// playthrough of the first beach.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <vector>

#include "corva/math/Point2.hpp"
#include "gui/characters/SubjectTrajectoryControllerBase.hpp"
#include "gui/controllers/ItemSearchingProperty.hpp"
#include "gui/controllers/ItemVisualProperty.hpp"
#include "gui/controllers/SubjectCommonProperty.hpp"
#include "logic/Item.hpp"
#include "logic/ItemSystem.hpp"
#include "logic/Seller.hpp"

namespace screens_test {

// The player's finds, in an order the fit items allow: the lantern first,
// then what it lights; the sand dollar and the necklace only once the
// seaweed and the chest that hide them are taken.
inline const char* const night_finds[] = {"storm-lantern",   "starfish-red",   "message-bottle",
                                          "seaweed-clump",   "sand-dollar",    "starfish-blue",
                                          "driftwood-chest", "pearl-necklace", "starfish-orange"};

class NightFindsScript {
 public:
  using Point = corva::math::Point2<int>;
  using Click = std::function<void(int x, int y)>;
  using Update = std::function<void()>;

  // `click` clicks the screen at a point; `update` runs one update of 20 ms.
  NightFindsScript(Click click, Update update) : click_(std::move(click)), update_(std::move(update)) {}

  // Clicks the find (three times at most) until the seller has taken it;
  // each click goes to the trace. False when it was not taken.
  bool Find(const corva::tidewell::logic::ItemSystem& items, const corva::tidewell::logic::Seller& seller,
            const char* id) {
    namespace gui = corva::tidewell::gui;
    const auto item = items.find(id);
    if (!item) return false;
    const auto found = [&] { return gui::item_searching_property(*item)->is_found(); };
    for (int click = 0; click < 3 && !found(); ++click) {
      const std::optional<Point> point = ClickPoint(items, item);
      if (!point) {
        trace << updates_ << " nothing of " << id << " to click\n";
        return false;
      }
      click_(point->x, point->y);
      trace << updates_ << " click " << id << " at " << point->x << "," << point->y << "\n";
      Play([&] { return SellerWalks(seller); }, 5);
      Play([&] { return found() || !SellerWalks(seller); }, 50 * 30);
    }
    return found();
  }

  // Updates until done, at most `limit` of them.
  bool Play(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit && !done(); ++i, ++updates_) update_();
    return done();
  }

  int updates() const { return updates_; }

  std::ostringstream trace;

 private:
  // A pixel of the item that no item drawn over it covers, the nearest to
  // its middle; none when the item is hidden or wholly covered.
  static std::optional<Point> ClickPoint(const corva::tidewell::logic::ItemSystem& items,
                                         const std::shared_ptr<corva::tidewell::logic::Item>& item) {
    namespace gui = corva::tidewell::gui;
    const auto visual = gui::item_visual_property(*item);
    if (!visual || !visual->is_visible()) return std::nullopt;
    std::vector<std::shared_ptr<gui::ItemVisualProperty>> above;
    bool passed = false;
    for (const auto& other : items) {
      if (passed)
        if (const auto cover = gui::item_visual_property(*other); cover && cover->is_visible()) above.push_back(cover);
      passed = passed || other == item;
    }
    const auto box = visual->bounds();
    const Point middle{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    std::optional<Point> best;
    int best_distance = 0;
    for (int y = box.top; y < box.bottom; ++y)
      for (int x = box.left; x < box.right; ++x) {
        const Point point{x, y};
        if (!visual->hit_test(point)) continue;
        bool covered = false;
        for (const auto& cover : above) covered = covered || cover->hit_test(point);
        const int distance = (x - middle.x) * (x - middle.x) + (y - middle.y) * (y - middle.y);
        if (!covered && (!best || distance < best_distance)) best = point, best_distance = distance;
      }
    return best;
  }

  static bool SellerWalks(const corva::tidewell::logic::Seller& seller) {
    const auto trajectory = corva::tidewell::gui::subject_trajectory_controller(seller);
    return trajectory && trajectory->is_moving();
  }

  Click click_;
  Update update_;
  int updates_ = 0;
};

}  // namespace screens_test
