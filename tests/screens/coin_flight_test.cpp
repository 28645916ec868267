// Coin flights on the packed sample content: one flight from its start along
// its curve to its arrival, with its stars; the faults of its skin values;
// and the desktop's coins of a payment and of a growing click chain, which
// fly on the 3-D display only and all end.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Graphics.hpp"
#include "engine/MemoryImage.hpp"
#include "gui/controllers/ClickChainAnimationController.hpp"
#include "gui/controls/ClickChainViewControl.hpp"
#include "gui/renderers/CoinRenderer.hpp"
#include "gui/renderers/InterpolatorsManager.hpp"
#include "gui/renderers/MovableTextRenderer.hpp"
#include "gui/renderers/OwnRandomSequence.hpp"
#include "gui/renderers/RendererManager.hpp"
#include "logic/Game.hpp"
#include "logic/MissionBase.hpp"
#include "logic/Seller.hpp"
#include "platform/crt_random.hpp"
#include "screens/game_desktop_fixture.hpp"
#include "screens/support/skin_edits.hpp"

namespace screens_test {
namespace {

namespace kite = corva::kite;
using gui::CoinRenderer;
using Vector = CoinRenderer::Point;

const std::string payment = "root/coin-renderer";
const std::string chain_added = "root/effects/click-chain-added";
const LevelId flight_level{"driftwood-cove", 0};

float Distance(const Vector& a, const Vector& b) { return std::hypot(a.x - b.x, a.y - b.y); }

class CoinFlightTest : public GameDesktopFixture {
 protected:
  void SetUp() override {
    GameDesktopFixture::SetUp();
    ConfigureUser("screen", "full_screen=\"false\" acceleration_3d=\"true\"");
    StartGame();
  }

  std::shared_ptr<CoinRenderer> Flight(const Vector& start, const Vector& finish) {
    return std::make_shared<CoinRenderer>(root, payment, start, finish, sequence);
  }

  // Updates of 0.02 s until the flight finishes, at most the seconds given;
  // answers the updates made.
  int FlyUntilFinished(CoinRenderer& coin, float limit = 10) {
    int updates = 0;
    for (; !coin.is_finished() && updates * 0.02f < limit; ++updates) coin.update(0.02f);
    return updates;
  }

  std::shared_ptr<gui::OwnRandomSequence> sequence = std::make_shared<gui::OwnRandomSequence>();
};

// The coin leaves its start, bends through a point off the straight line,
// speeds up, sheds stars, arrives at the finish and calls back once; the
// game's random sequence is where it was.
TEST_F(CoinFlightTest, AFlightFollowsItsCurveToTheFinishAndCallsBackOnce) {
  platform::crt_srand(77);
  const unsigned game_state = platform::crt_rand_state();
  const Vector start{500, 600};
  const Vector finish{32, 29};
  const auto coin = Flight(start, finish);
  int arrivals = 0;
  coin->set_arrival_callback([&] { ++arrivals; });
  EXPECT_EQ(coin->position(), start);
  const auto& path = coin->flight().keys().path;
  ASSERT_EQ(path.size(), 3u);
  EXPECT_EQ((Vector{path[2].x, path[2].y}), finish);
  // The control point lies 0.4 to 0.6 of the way, at most a quarter of the
  // distance off the line.
  const Vector middle{path[1].x, path[1].y};
  const float along = ((middle.x - start.x) * (finish.x - start.x) + (middle.y - start.y) * (finish.y - start.y)) /
                      (Distance(start, finish) * Distance(start, finish));
  EXPECT_GE(along, 0.4f);
  EXPECT_LE(along, 0.6f);
  const Vector on_line{start.x + (finish.x - start.x) * along, start.y + (finish.y - start.y) * along};
  EXPECT_LE(Distance(middle, on_line), 0.25f * Distance(start, finish) + 0.01f);

  coin->update(0.02f);
  const float first_step = Distance(coin->position(), start);
  EXPECT_GT(first_step, 0.0f);
  EXPECT_LT(first_step, 2.0f) << "it leaves at rest";
  int most_stars = 0;
  int updates = 1;
  for (; !coin->is_finished() && updates < 500; ++updates) {
    coin->update(0.02f);
    most_stars = std::max(most_stars, coin->stars_shining());
  }
  EXPECT_TRUE(coin->is_finished());
  EXPECT_EQ(arrivals, 1);
  EXPECT_GT(most_stars, 0);
  // The path's times are at the starting speed; the coin speeds up, so it
  // arrives sooner than they say.
  EXPECT_LT(updates * 0.02f, path[2].time + 0.02f);
  EXPECT_LT(Distance(coin->position(), finish), 5.0f);
  EXPECT_EQ(platform::crt_rand_state(), game_state);
}

// A renderer manager drops the flight once it has arrived, with its stars.
TEST_F(CoinFlightTest, TheManagerDropsTheFlightAfterItArrives) {
  gui::RendererManager manager;
  std::weak_ptr<CoinRenderer> watched;
  {
    const auto coin = Flight({600, 500}, {32, 29});
    watched = coin;
    manager.add_renderer(coin);
  }
  Kite::MemoryImage screen;
  screen.Create(1024, 768);
  Kite::Graphics g(&screen);
  for (int frame = 0; frame < 500 && manager.count() > 0; ++frame) {
    manager.update(0.02f);
    manager.draw(g);
  }
  EXPECT_EQ(manager.count(), 0u);
  EXPECT_TRUE(watched.expired());
}

// A start on the finish gives three keys at time 0: the first update ends it.
TEST_F(CoinFlightTest, AFlightThatStartsAtItsFinishEndsAtTheFirstUpdate) {
  const auto coin = Flight({200, 200}, {200, 200});
  int arrivals = 0;
  coin->set_arrival_callback([&] { ++arrivals; });
  EXPECT_FALSE(coin->is_finished());
  coin->update(0.02f);
  EXPECT_TRUE(coin->is_finished());
  EXPECT_EQ(arrivals, 1);
}

// Skin values that once divided by zero, slowed the coin to a standstill or
// shed stars without bound: each flight still ends, with finite positions
// and at most a bounded number of stars.
TEST_F(CoinFlightTest, FaultySpeedsAndStarRatesStillEnd) {
  const struct {
    const char* what;
    std::string path;
    std::string name;
    std::string value;
  } cases[] = {
      {"no speed", payment, "speed", "0"},
      {"braking", payment, "acceleration", "-5000"},
      {"a billion stars a second", payment + "/stars", "stars_per_sec", "1e9"},
      {"no stars", payment + "/stars", "stars_per_sec", "0"},
  };
  for (const auto& c : cases) {
    const std::string before = kite::properties_skin()->value(c.path, c.name, "");
    EditSkin(c.path, c.name, c.value);
    const auto coin = Flight({700, 600}, {32, 29});
    EXPECT_LE(coin->stars_waiting(), 64) << c.what;
    FlyUntilFinished(*coin, 30);
    EXPECT_TRUE(coin->is_finished()) << c.what;
    EXPECT_TRUE(std::isfinite(coin->position().x) && std::isfinite(coin->position().y)) << c.what;
    EditSkin(c.path, c.name, before);
  }
}

// Every value is read with the flight, so a bad one fails where the flight
// starts, and an edit during the flight changes nothing of its stars.
TEST_F(CoinFlightTest, SkinValuesAreReadWhenTheFlightIsMade) {
  const auto coin = Flight({700, 600}, {32, 29});
  EditSkin(payment + "/stars", "speed_abs", "fast");
  EXPECT_NO_THROW(FlyUntilFinished(*coin));
  EXPECT_TRUE(coin->is_finished());
  EXPECT_THROW(Flight({700, 600}, {32, 29}), std::runtime_error);
}

// Without a coin picture there is nothing to fly: finished at once, and
// never calling back. Without a star picture the stars end at once.
TEST_F(CoinFlightTest, MissingPicturesEndTheCoinOrItsStarsAtOnce) {
  EditSkin(payment + "/stars", "path", "Gui/Effects/no-such-star");
  const auto starless = Flight({700, 600}, {32, 29});
  for (int i = 0; i < 20; ++i) starless->update(0.02f);
  EXPECT_EQ(starless->stars_shining(), 0);
  EditSkin(payment + "/coin", "path", "Gui/Effects/no-such-coin");
  const auto coin = Flight({700, 600}, {32, 29});
  int arrivals = 0;
  coin->set_arrival_callback([&] { ++arrivals; });
  EXPECT_TRUE(coin->is_finished());
  EXPECT_EQ(arrivals, 0);
}

// ---- The desktop's coins ----

class CoinFlightDesktopTest : public GameDesktopFixture {
 protected:
  void StartOn(bool use_3d) {
    ConfigureUser("screen", std::string("full_screen=\"false\" acceleration_3d=\"") + (use_3d ? "true" : "false") + "\"");
    StartGame();
    StartLevel(flight_level);
  }
  int Coins() const { return CountOf<CoinRenderer>(); }
  // The renderers advanced and drawn as in a frame, with the level itself
  // held still so that nothing else comes or goes; drawing drops what has
  // finished.
  void RendererFrames(int count) {
    Kite::MemoryImage screen;
    screen.Create(1024, 768);
    Kite::Graphics g(&screen);
    for (int i = 0; i < count; ++i) {
      desktop->renderer_manager().update(0.05f);
      desktop->on_draw(g);
    }
  }
  std::vector<std::weak_ptr<CoinRenderer>> CoinsFlying() const {
    std::vector<std::weak_ptr<CoinRenderer>> coins;
    for (const auto& renderer : Renderers())
      if (auto coin = std::dynamic_pointer_cast<CoinRenderer>(renderer)) coins.push_back(coin);
    return coins;
  }
};

// A payment of 7 with "max_coins" 5 flies 5 coins from the payment's place;
// all of them arrive and leave the renderer list as it was before.
TEST_F(CoinFlightDesktopTest, APaymentFliesAtMostMaxCoinsAndAllOfThemEnd) {
  StartOn(true);
  ASSERT_TRUE(app->Is3DAccelerated());
  const unsigned baseline = desktop->renderer_manager().count();
  const int money_before = campaign()->money();
  desktop->add_money(7, {400, 500});
  EXPECT_EQ(campaign()->money(), money_before + 7);
  const auto coins = CoinsFlying();
  EXPECT_EQ(coins.size(), 5u);
  RendererFrames(1);
  EXPECT_EQ(Coins(), 5);
  RendererFrames(100);
  EXPECT_EQ(Coins(), 0);
  EXPECT_EQ(desktop->renderer_manager().count(), baseline);
  for (const auto& coin : coins) EXPECT_TRUE(coin.expired());
}

TEST_F(CoinFlightDesktopTest, ASmallPaymentFliesOneCoinPerMoney) {
  StartOn(true);
  desktop->add_money(2, {400, 500});
  EXPECT_EQ(Coins(), 2);
}

// On the software display money is paid without coins.
TEST_F(CoinFlightDesktopTest, TheSoftwareDisplayPaysWithoutCoins) {
  StartOn(false);
  ASSERT_FALSE(app->Is3DAccelerated());
  const int money_before = campaign()->money();
  desktop->add_money(7, {400, 500});
  EXPECT_EQ(campaign()->money(), money_before + 7);
  EXPECT_EQ(Coins(), 0);
}

// Once the mission is over money is still paid, but no amount floats and
// no coin flies.
TEST_F(CoinFlightDesktopTest, AfterTheMissionIsOverMoneyIsPaidWithoutCoins) {
  StartOn(true);
  Frame();
  desktop->mission()->complete();
  for (int i = 0; i < 5; ++i) Frame();
  std::shared_ptr<gui::MovableTextRenderer> text;
  for (const auto& renderer : Renderers())
    if (auto found = std::dynamic_pointer_cast<gui::MovableTextRenderer>(renderer)) text = found;
  ASSERT_NE(text, nullptr);
  const std::size_t messages = text->messages().size();
  const int money_before = campaign()->money();
  desktop->add_money(7, {400, 500});
  EXPECT_EQ(campaign()->money(), money_before + 7);
  EXPECT_EQ(text->messages().size(), messages);
  EXPECT_EQ(Coins(), 0);
}

// A link added to the chain sends "max_coins" of the chain's coins from the
// seller to the chain's gauge.
TEST_F(CoinFlightDesktopTest, ALinkAddedToTheChainFliesCoinsFromTheSellerToTheGauge) {
  StartOn(true);
  desktop->click_chain_controller().set_enabled(true);
  desktop->click_chain_controller().add_step();
  const int expected = kite::properties_skin()->float_value(chain_added, "max_coins");
  ASSERT_GT(expected, 0);
  ASSERT_EQ(Coins(), expected);
  const auto seller = desktop->game().seller();
  for (const auto& renderer : Renderers()) {
    const auto coin = std::dynamic_pointer_cast<CoinRenderer>(renderer);
    if (!coin) continue;
    const auto& path = coin->flight().keys().path;
    EXPECT_EQ(path.front().x, seller->position().x);
    EXPECT_EQ(path.front().y, seller->position().y);
    const auto gauge = desktop->click_chain_view().current_position();
    EXPECT_EQ(path.back().x, gauge.x);
    EXPECT_EQ(path.back().y, gauge.y);
  }
  RendererFrames(100);
  EXPECT_EQ(Coins(), 0);
}

}  // namespace
}  // namespace screens_test
