#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "corva/kite/screens/BasicStatic.hpp"
#include "corva/math/Point2.hpp"
#include "corva/math/Rectangle2.hpp"
#include "gui/renderers/BasicRenderer.hpp"
#include "logic/GameActionListener.hpp"

namespace corva::tidewell::logic {
class Game;
class Item;
class ItemSystem;
}  // namespace corva::tidewell::logic

namespace corva::tidewell::gui {

// The player's guide on a resort level: small pointing markers over where
// the seller should go next (a waiting customer whose order the seller
// carries, the item button of the building to fetch an order from, the
// recycle bin while the seller carries trash, the trash on the sand unless
// the robot cleans it, the shark), and a big marker to insist on one place
// (after a refused item, or hands full of trash). It only reads the game.
// The markers are rebuilt when the seller's items, the litter or the orders
// change; the control part draws them above the scene and takes no input.
// Main thread only.
class UserNavigatorRenderer : public BasicRenderer, public kite::BasicStatic, public logic::GameActionListener {
 public:
  using Point = math::Point2<int>;

  // The places of the level the markers point at, asked at every rebuild. A
  // place that is not there (an empty hook, or an answer of none) gets no
  // marker.
  struct Places {
    // The items lying on the beach.
    std::shared_ptr<logic::ItemSystem> desktop_items;
    // The recycle bin's top-left corner.
    std::function<std::optional<Point>()> recycle_bin;
    // The item button of a building's item selector, by the item's picture
    // variant or, for an item without one, its name.
    std::function<std::optional<Point>(const std::string& item)> item_button;
    // The balloon shown over a piece of litter; none while it has none.
    std::function<const kite::Control*(const std::shared_ptr<logic::Item>& litter)> litter_balloon;
    // What the tutorial's arrows point at now: a marker over one of them is
    // not drawn, one arrow says it.
    std::function<std::vector<math::Rectangle2<int>>()> hint_arrow_subjects;
  };

  // desktop: the level's desktop control, which the control part joins in
  // attach_control; game: the level's game. Both outlive the navigator.
  UserNavigatorRenderer(kite::Control& desktop, logic::Game& game, Places places);
  ~UserNavigatorRenderer() override;

  void attach_control();
  // The seller is to fetch an item with hands full: a big marker on the bin
  // when all it holds beside its permanent items is trash (or nothing).
  void show_recycle_bin_hint();

  struct ShownMarker {
    math::Point2<float> point;
    bool big;
    // False where a tutorial arrow points already.
    bool drawn;
  };
  // The markers there are now, in drawing order.
  std::vector<ShownMarker> shown_markers() const;

  bool is_finished() const override;
  void draw(Kite::Graphics& g) override;
  void draw_under(Kite::Graphics& g) override;
  void update(float dt) override;
  bool visible_when_paused() const override;

  void on_draw(Kite::Graphics& g) override;

  void on_game_action(const logic::GameAction& action) override;
  bool is_finished() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
