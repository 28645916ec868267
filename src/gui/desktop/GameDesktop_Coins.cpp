/*
 * Starts the coins that fly over the desktop, some for a payment and some for each step added to
 * the click chain. How many fly comes from the skin, held within fixed limits, and a payment also
 * never sends more coins than were paid. Each coin is a renderer of its own, handed to the
 * desktop's renderers, and takes its random numbers from the shared coin sequence.
 */
#include <algorithm>
#include <memory>
#include <string>

#include "corva/kite/gui/Skin.hpp"
#include "gui/controls/ClickChainViewControl.hpp"
#include "gui/controls/Interface.hpp"
#include "gui/desktop/GameDesktop_Impl_.hpp"
#include "gui/renderers/CoinRenderer.hpp"
#include "gui/renderers/OwnRandomSequence.hpp"
#include "gui/screens/ScreenSystem.hpp"
#include "logic/Seller.hpp"

namespace corva::tidewell::gui {

namespace {

const std::string payment_coins = "root/coin-renderer";
const std::string click_chain_coins = "root/effects/click-chain-added";
// Whatever the skin asks, one event never flies more coins than this.
constexpr int most_coins = 32;

CoinRenderer::Point to_float(const math::Point2<int>& point) {
  return {static_cast<float>(point.x), static_cast<float>(point.y)};
}

int skin_coin_count(const std::string& path) {
  // Brings odd skin values into range: 50 becomes 32, and -5 becomes 0, which means no coins.
  return std::clamp(kite::properties_skin()->float_value(path, "max_coins"), 0, most_coins);
}

}  // namespace

// Coins fly only on the 3-D display; they draw from their own random
// sequence, so that the game's sequence is the same on both displays.
void GameDesktop::Impl_::add_coin_flights(const math::Point2<int>& point, int paid) {
  if (!screen_system.is_3d()) return;
  // Small payments show their exact number: with 10 in the skin, 3 paid sends 3 coins and 200 paid
  // sends 10. A payment of zero or less sends none, as the loop does not start.
  const int count = std::min(paid, skin_coin_count(payment_coins));
  for (int i = 0; i < count; ++i)
    add_coin_flight(std::make_shared<CoinRenderer>(desktop, payment_coins, to_float(point), coin_sequence));
}

void GameDesktop::Impl_::on_click_chain_added() {
  const std::shared_ptr<logic::Seller>& seller = game.seller();
  if (!seller || !interface) return;
  // The gauge's position is read once, so all coins of this step get the same target, and they all
  // start from where the seller stands now.
  const math::Point2<float> gauge = interface->click_chain_view().current_position();
  const CoinRenderer::Point start{seller->position().x, seller->position().y};
  const int count = skin_coin_count(click_chain_coins);
  for (int i = 0; i < count; ++i)
    add_coin_flight(std::make_shared<CoinRenderer>(desktop, click_chain_coins, start,
                                                   CoinRenderer::Point{gauge.x, gauge.y}, coin_sequence));
}

void GameDesktop::Impl_::add_coin_flight(const std::shared_ptr<CoinRenderer>& coin) {
  // The coin's area is the whole screen, so that its flight can cross it from any start to any
  // target.
  coin->set_position({0, 0});
  coin->set_dimensions({screen_system.screen_width(), screen_system.screen_height()});
  add_renderer(coin);
}

}  // namespace corva::tidewell::gui
