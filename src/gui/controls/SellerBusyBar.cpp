/*
 * Shows a progress bar at the seller while a long enough action plays. Each update asks the
 * actions player whether the bar is due, hides it if not, and otherwise sets its progress, moves
 * it to the seller's feet plus the skin's offset and advances it.
 */
#include "gui/controls/SellerBusyBar.hpp"

#include <cmath>
#include <string>

#include "corva/kite/gui/Skin.hpp"
#include "gui/controllers/SellerActionsPlayer.hpp"
#include "gui/renderers/ProgressBarSpot.hpp"
#include "logic/Game.hpp"
#include "logic/Seller.hpp"

namespace corva::tidewell::gui {

namespace {

const std::string skin_path = "root/game/seller/busy-bar";
// Serving a drink or picking up litter holds the seller about a second: no
// bar for that.
constexpr float shortest_shown = 1.5f;

}  // namespace

struct SellerBusyBar::Impl {
  Impl(kite::Control& parent, const logic::Game& game, const SellerActionsPlayer& actions)
      : game(game), actions(actions), bar(parent, skin_path), offset(kite::properties_skin()->offset(skin_path)) {
    bar.set_dimensions(bar.animation_size());
    // Hidden until an update finds an action to show.
    bar.hide();
  }

  // The lower limit also keeps the duration above zero for the division in update.
  bool holds_for_a_while() const { return actions.is_playing() && actions.duration() >= shortest_shown; }

  const logic::Game& game;
  const SellerActionsPlayer& actions;
  ProgressBarSpot bar;
  math::Vector2<int> offset;
};

SellerBusyBar::SellerBusyBar(kite::Control& parent, const logic::Game& game, const SellerActionsPlayer& actions)
    : impl_(std::make_unique<Impl>(parent, game, actions)) {}

SellerBusyBar::~SellerBusyBar() = default;

void SellerBusyBar::update(float dt) {
  const std::shared_ptr<logic::Seller>& seller = impl_->game.seller();
  const bool shown = seller && impl_->holds_for_a_while();
  impl_->bar.set_visible(shown);
  if (!shown) return;
  const SellerActionsPlayer& actions = impl_->actions;
  // Grows towards 1 as the action runs: with 1 second left of 4 the bar stands at 0.75.
  impl_->bar.set_progress(1.0f - actions.time_left() / actions.duration());
  const math::Point2<float> feet = seller->position();
  impl_->bar.set_position({static_cast<int>(std::lround(feet.x)) + impl_->offset.x,
                           static_cast<int>(std::lround(feet.y)) + impl_->offset.y});
  impl_->bar.update(dt);
}

const ProgressBarSpot& SellerBusyBar::bar() const { return impl_->bar; }

}  // namespace corva::tidewell::gui
