// The choose-active and choose-required mini-games: their boards built from
// the common properties, presses under the manual step of their updates,
// the money by the time left, and their bad counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/screens/Control.hpp"
#include "corva/kite/screens/events.hpp"
#include "engine/KiteAppBase.hpp"
#include "engine/MemoryImage.hpp"
#include "engine/engine_test_support.hpp"
#include "gamedata/gamedata_test_support.hpp"
#include "gui/characters/loader_fixture.hpp"
#include "gui/controllers/MiniGameChooseActive.hpp"
#include "gui/controllers/MiniGameChooseRequired.hpp"
#include "gui/controllers/MiniGameControl.hpp"
#include "platform/crt_random.hpp"

namespace {

using corva::math::Point2;
using corva::math::Rectangle2;
using corva::tidewell::gui::MiniGameBase;
using corva::tidewell::gui::MiniGameChooseActive;
using corva::tidewell::gui::MiniGameChooseRequired;

// Backgrounds are 200 x 150, every other picture 20 x 20.
class SizedPictureApp : public Kite::KiteAppBase {
 public:
  // Records each request in order, repeats included, because the tests work out from the paths
  // which picture variant a board chose. The size depends on the word "background" anywhere in the
  // path.
  Kite::MemoryImage* GetImage(const std::string& file_name, bool) override {
    loads.push_back(file_name);
    auto* image = new Kite::MemoryImage(this);
    const bool background = file_name.find("background") != std::string::npos;
    image->Create(background ? 200 : 20, background ? 150 : 20);
    image->mFilePath = file_name;
    return image;
  }
  std::vector<std::string> loads;
};

class MiniGameChooseFixture : public ::testing::Test {
 protected:
  // The body of "root/minigames", read by both skins' common side and the
  // common property manager.
  void publish(const std::string& minigames) {
    // Assigning over the old Skins would build the new one first and destroy the old one
    // afterwards, and that end would take down what the new one had just set up.
    skins.reset();  // its end takes the skins down
    skins = std::make_unique<loader_test::Skins>(folder.path(), "<minigames>" + minigames + "</minigames>");
    registry.get().load(corva::kite::common_property_manager_id, folder.path() + "/skin-properties.xml");
    // A fixed seed makes the random choices of a board repeat from run to run. A test that wants
    // another seed has to set it after publish, since this call would overwrite it.
    platform::crt_srand(1);
  }

  // Hands the game a left press at the point of its own coordinates, with
  // the game placed away from the origin so that its position counts.
  bool press(MiniGameBase& game, Point2<int> point, corva::kite::Control* taken_by = nullptr) {
    game.set_position(origin);
    // The cursor is in screen coordinates: with the origin at (300, 200), the game's point (15,
    // 15) becomes (315, 215), and the game has to subtract its position again.
    input.set_cursor({origin.x + point.x, origin.y + point.y});
    corva::kite::SelectPressEvent event(input);
    event.set_processed_by(taken_by);
    // Catching is expected to succeed even for a press another control has taken; it is
    // process_event that turns such a press down, and its answer is what this helper returns.
    EXPECT_TRUE(game.catch_event(event).get());
    return game.process_event(event).get();
  }

  template <class Game>
  std::unique_ptr<Game> make(const std::string& base) {
    // The base must be the name of an element passed to publish beforehand, as the game reads its
    // board from that path while it is constructed.
    auto game = std::make_unique<Game>("root/minigames/" + base);
    // The callback appends to the fixture's one results vector, so a test that plays several games
    // clears it in between. It captures the fixture, which outlives the games local to a test
    // body.
    game->set_result_callback([this](float result) { results.push_back(result); });
    return game;
  }

  static Point2<int> centre(const Rectangle2<int>& rect) {
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
  }

  engine_test::ScopedPakInterface paks;
  engine_test::CurrentFolder folder;
  gamedata_test::ScopedRegistry registry;
  SizedPictureApp app;
  loader_test::DataFolders data_folders;
  // Null until the first publish, so a test publishes its board before it makes a game.
  std::unique_ptr<loader_test::Skins> skins;
  corva::kite::Input input;
  const Point2<int> origin{300, 200};
  std::vector<float> results;
};

// Three spots in a row, a period of 0.5 s, 4 s to play, money 1 to 2.
std::string active_board(const std::string& counts = "n_images=\"3\"", const std::string& period = "0.5",
                         const std::string& mission_time = "4") {
  // n_images is the number of spots on the board, n_spots the number of picture variants to choose
  // from. Equal minimum and maximum activity times leave the period no random range. With 20 x 20
  // pictures the spots cover x from 10 to 30, 50 to 70 and 90 to 110, and y from 10 to 30.
  return "<active " + counts + " time_activity_min=\"" + period + "\" time_activity_max=\"" + period +
         "\" mission_time=\"" + mission_time +
         "\"><background path=\"background.png\"/><spots n_spots=\"2\" path=\"spots/spot-%spot_n%\"/>"
         "<positions><position.00001 position=\"10; 10\"/><position.00002 position=\"50; 10\"/>"
         "<position.00003 position=\"90; 10\"/></positions>"
         "<results money_min=\"1.0\" money_max=\"2.0\"/></active>";
}

class MiniGameChooseActiveTest : public MiniGameChooseFixture {};

TEST_F(MiniGameChooseActiveTest, APressOnTheActiveSpotPaysByTheTimeLeftAndAnyOtherPressTheLeast) {
  publish(active_board());
  // The pay is the minimum plus the range times the share of time left: after 1 s of 4 it is 1 + 1
  // * 3/4 = 1.75, after 3 s it is 1 + 1 * 1/4 = 1.25.
  const struct {
    float played;
    const char* where;
    float paid;
  } cases[] = {{0.0f, "active", 2.0f},  {1.0f, "active", 1.75f},   {3.0f, "active", 1.25f},
               {0.0f, "inactive", 1.0f}, {0.0f, "background", 1.0f}, {0.0f, "active edge", 1.0f}};
  for (const auto& entry : cases) {
    results.clear();
    auto game = make<MiniGameChooseActive>("active");
    // Steps of 0.25 are exact in a float, so the loop plays exactly the time asked for, four steps
    // per second.
    for (float t = 0.0f; t < entry.played; t += 0.25f) game->update(0.25f);
    // Read after the updates, because the active role may have moved to another spot while time
    // passed.
    const Rectangle2<int> active = game->active_spot_rect();
    Point2<int> point = centre(active);
    // Picks the middle of a spot that is not active: x = 60 lies in the second spot when the first
    // is active, otherwise x = 20 lies in the first. The y of 20 is kept, as the spots share a
    // row.
    if (std::string(entry.where) == "inactive") point.x = active.left == 10 ? 60 : 20;
    if (std::string(entry.where) == "background") point = {150, 120};
    // The right edge is excluded from the spot: one that spans 10 to 30 is missed at x = 30, and
    // the press pays the least.
    if (std::string(entry.where) == "active edge") point = {active.right, active.top};
    EXPECT_TRUE(press(*game, point)) << entry.where << " consumes the press";
    EXPECT_TRUE(game->is_finished());
    ASSERT_EQ(results.size(), 1u) << entry.where;
    EXPECT_FLOAT_EQ(results.front(), entry.paid) << entry.where << " after " << entry.played;
  }
}

TEST_F(MiniGameChooseActiveTest, OnlyAnUntakenSelectPressReachesTheGame) {
  publish(active_board());
  auto game = make<MiniGameChooseActive>("active");
  corva::kite::Control other;
  // The press sits right on the active spot, so the other control having taken it is the one
  // reason left for the refusal.
  EXPECT_FALSE(press(*game, centre(game->active_spot_rect()), &other));
  corva::kite::ContextPressEvent right(input);
  // A context press is already declined at the catching stage, unlike the taken select press
  // above.
  EXPECT_FALSE(game->catch_event(right).get());
  EXPECT_FALSE(game->process_event(right).get());
  EXPECT_FALSE(game->is_finished());
  EXPECT_TRUE(results.empty());
}

TEST_F(MiniGameChooseActiveTest, TheActiveRoleMovesEveryPeriodToAnotherSpotOfOneVariant) {
  const struct {
    const char* counts;
    // Eight steps of 0.25 s make 2 s, or four periods of 0.5 s, hence four moves. A single spot
    // has no other to hand the role to, and a period of zero means no moves at all.
    const char* period;
    bool moves;
  } cases[] = {{"n_images=\"3\"", "0.5", true}, {"n_images=\"1\"", "0.5", false}, {"n_images=\"3\"", "0", false}};
  for (const auto& entry : cases) {
    publish(active_board(entry.counts, entry.period));
    // Cleared after publishing so that the paths checked below come from this board alone.
    app.loads.clear();
    auto game = make<MiniGameChooseActive>("active");
    Rectangle2<int> before = game->active_spot_rect();
    int moves = 0;
    for (int step = 0; step < 8; ++step) {
      game->update(0.25f);
      const Rectangle2<int> now = game->active_spot_rect();
      // Compares with the step before, so a period that chose the same spot again would lower the
      // count; reaching four shows that each move went to a different spot.
      if (!(now == before)) ++moves;
      before = now;
    }
    EXPECT_EQ(moves, entry.moves ? 4 : 0) << entry.counts << " period " << entry.period;
    // The variant number is part of the folder name, so cutting each path at its last slash leaves
    // one folder per variant. If every entry equals the first, the whole board uses one variant.
    std::vector<std::string> folders;
    for (const std::string& load : app.loads)
      if (load.find("spots/spot-") != std::string::npos) folders.push_back(load.substr(0, load.rfind('/')));
    EXPECT_EQ(std::count(folders.begin(), folders.end(), folders.front()), static_cast<long>(folders.size()))
        << "one picture variant for the whole board";
  }
}

TEST_F(MiniGameChooseActiveTest, TheTimeShownIsTheTimeBeforeTheFrameAndItsEndPaysTheLeastOnce) {
  publish(active_board());
  auto game = make<MiniGameChooseActive>("active");
  std::vector<std::wstring> shown;
  for (int second = 0; second < 4; ++second) {
    EXPECT_FALSE(game->is_finished());
    // The text is set from the time before the step is taken off: the first update leaves 3 s but
    // shows 00:04, and the fourth ends the game while showing 00:01.
    game->update(1.0f);
    shown.push_back(game->mission_time_text());
  }
  EXPECT_EQ(shown, (std::vector<std::wstring>{L"00:04", L"00:03", L"00:02", L"00:01"}));
  EXPECT_TRUE(game->is_finished());
  // An update after the end must not pay a second time, so results still holds the single minimum.
  game->update(1.0f);
  EXPECT_EQ(results, std::vector<float>{1.0f});
}

// A countdown reads whole seconds rounded up: with half a second left it
// shows 00:01, and the game ends rather than show 00:00.
TEST_F(MiniGameChooseActiveTest, TheTimeShownRoundsUpToAWholeSecond) {
  publish(active_board());
  auto game = make<MiniGameChooseActive>("active");
  std::vector<std::wstring> shown;
  // The times before the three frames are 4, 0.5 and 0.25 s, and both fractions round up to 00:01.
  // The last frame uses up the 4 s and finishes the game.
  for (const float dt : {3.5f, 0.25f, 0.25f}) {
    EXPECT_FALSE(game->is_finished());
    game->update(dt);
    shown.push_back(game->mission_time_text());
  }
  EXPECT_EQ(shown, (std::vector<std::wstring>{L"00:04", L"00:01", L"00:01"}));
  EXPECT_TRUE(game->is_finished());
}

// A game its host cancelled (a press beside it, the seller walking away)
// is no longer updated: its time running out pays nothing.
TEST_F(MiniGameChooseActiveTest, ACancelledGamePaysNothingWhenItsTimeRunsOut) {
  publish(active_board());
  corva::tidewell::gui::MiniGameControl host(std::shared_ptr<MiniGameChooseActive>(make<MiniGameChooseActive>("active")));
  host.set_open_while([] { return false; });
  // Ten seconds would run out the game's 4 s and pay the minimum if the host passed them on. The
  // open condition is already false, so the host finishes without doing so.
  host.update(10.0f);
  EXPECT_TRUE(host.is_finished());
  EXPECT_TRUE(results.empty());
}

// A press in the last frame, then the end of the time in the update the
// desktop still gives the game: the press's result stands.
TEST_F(MiniGameChooseActiveTest, AGameThatPaidForAPressDoesNotPayAgainWhenItsTimeEnds) {
  publish(active_board());
  auto game = make<MiniGameChooseActive>("active");
  game->update(3.5f);
  ASSERT_TRUE(press(*game, centre(game->active_spot_rect())));
  // Half a second was left at the press, so this step goes past the end of the time, yet the one
  // result stays 1 + 1 * 0.5/4 = 1.125.
  game->update(1.0f);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_FLOAT_EQ(results.front(), 1.125f);
}

// A game without a time limit pays the most for a hit rather than a NaN.
TEST_F(MiniGameChooseActiveTest, WithoutAMissionTimeTheGameNeverEndsAndAHitPaysTheMost) {
  publish(active_board("n_images=\"3\"", "0.5", "0"));
  auto game = make<MiniGameChooseActive>("active");
  for (int frame = 0; frame < 100; ++frame) game->update(1.0f);
  EXPECT_FALSE(game->is_finished());
  // With no limit there is no time to count down, so the text stays at zero while the game goes
  // on.
  EXPECT_EQ(game->mission_time_text(), L"00:00");
  press(*game, centre(game->active_spot_rect()));
  EXPECT_EQ(results, std::vector<float>{2.0f});
}

TEST_F(MiniGameChooseActiveTest, ABoardWithoutSpotsOrPicturesIsRefusedAndAHugeOneIsCut) {
  publish(active_board("n_images=\"0\""));
  // The refusal comes from the constructor, so a board with zero or a negative number of spots
  // yields no game object at all.
  EXPECT_THROW(make<MiniGameChooseActive>("active"), std::exception);
  publish(active_board("n_images=\"-2\""));
  EXPECT_THROW(make<MiniGameChooseActive>("active"), std::exception);
  // The number of spots is valid here; it is the empty set of picture variants that makes the
  // board unusable.
  publish("<active n_images=\"2\"><spots n_spots=\"0\" path=\"spots/spot-%spot_n%\"/></active>");
  EXPECT_THROW(make<MiniGameChooseActive>("active"), std::exception) << "no picture variants";
  publish(active_board("n_images=\"100000\""));
  // The count is capped at 64 rather than refused, even though the board lists just three
  // positions.
  EXPECT_EQ(make<MiniGameChooseActive>("active")->spot_count(), 64u);
}

// Two required and two trash spots in a row, 5 s, money 0.5 to 1.5.
std::string required_board(const std::string& counts = "n_required_spots=\"2\" n_trash_spots=\"2\"") {
  // Required spots take the first positions and trash spots the ones after: with two of each,
  // required ones start at x = 10 and 40, trash ones at 70 and 100. The n_spots values are again
  // numbers of picture variants, three and four.
  return "<required " + counts +
         " mission_time=\"5\"><background path=\"background.png\"/>"
         "<required-spots n_spots=\"3\" path=\"req-%spot_n%.png\"/><trash-spots n_spots=\"4\" path=\"trash-%spot_n%.png\"/>"
         "<positions><position.00001 position=\"10; 10\"/><position.00002 position=\"40; 10\"/>"
         "<position.00003 position=\"70; 10\"/><position.00004 position=\"100; 10\"/></positions>"
         "<results money_min=\"0.5\" money_max=\"1.5\"/></required>";
}

class MiniGameChooseRequiredTest : public MiniGameChooseFixture {};

TEST_F(MiniGameChooseRequiredTest, AnyRequiredSpotPaysByTheTimeLeftAndTrashOrBackgroundTheLeast) {
  publish(required_board());
  // (59, 29) is the last pixel of the second required spot, while (30, 15) and (15, 30) lie just
  // past the excluded right and bottom edges of the first. After 2.5 s of 5 a hit pays 0.5 + 1 *
  // 0.5 = 1.0. (75, 15) and (105, 15) are trash.
  const struct {
    float played;
    Point2<int> point;
    float paid;
  } cases[] = {{0.0f, {15, 15}, 1.5f},  {0.0f, {59, 29}, 1.5f},  {2.5f, {45, 15}, 1.0f}, {0.0f, {75, 15}, 0.5f},
               {0.0f, {105, 15}, 0.5f}, {0.0f, {30, 15}, 0.5f},  {0.0f, {15, 30}, 0.5f}, {0.0f, {150, 120}, 0.5f}};
  for (const auto& entry : cases) {
    results.clear();
    auto game = make<MiniGameChooseRequired>("required");
    if (entry.played > 0.0f) game->update(entry.played);
    EXPECT_TRUE(press(*game, entry.point));
    EXPECT_TRUE(game->is_finished());
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FLOAT_EQ(results.front(), entry.paid) << entry.point.x << ", " << entry.point.y;
  }
}

TEST_F(MiniGameChooseRequiredTest, TheDefaultBoardHasOneRequiredAndTwoTrashSpotsInPositionOrder) {
  // Leaves both counts out of the element, so the game falls back to its defaults of one and two;
  // the fourth position stays unused.
  publish(required_board(""));
  auto game = make<MiniGameChooseRequired>("required");
  EXPECT_EQ(game->required_count(), 1u);
  const auto rects = game->spot_rects();
  ASSERT_EQ(rects.size(), 3u);
  EXPECT_EQ(rects[0], Rectangle2<int>(10, 10, 30, 30));
  EXPECT_EQ(rects[1], Rectangle2<int>(40, 10, 60, 30));
  EXPECT_EQ(rects[2], Rectangle2<int>(70, 10, 90, 30));
  // The game takes its size from the 200 x 150 background picture, not from the extent of its
  // spots.
  EXPECT_EQ(game->size(), (corva::math::Dimensions2<int>{200, 150}));
}

TEST_F(MiniGameChooseRequiredTest, TheTaskNamesTheVariantOfTheLastRequiredSpot) {
  for (unsigned seed = 1; seed < 6; ++seed) {
    publish(required_board());
    // Has to follow publish, which seeds with 1; otherwise the five rounds would all play the same
    // board.
    platform::crt_srand(seed);
    app.loads.clear();
    auto game = make<MiniGameChooseRequired>("required");
    std::string last_required;
    // Loads are kept in order, so the last path with "req-" belongs to the required spot created
    // last, the one the task is named after.
    for (const std::string& load : app.loads)
      if (load.find("req-") != std::string::npos) last_required = load;
    ASSERT_FALSE(last_required.empty());
    // Skips the four characters of "req-" to reach the variant, a single digit as there are three
    // variants: "req-2.png" gives 2, and the text expected ends in "spot-2".
    const char variant = last_required[last_required.find("req-") + 4];
    // The language skin has no texts here: a missing text shows its path.
    EXPECT_EQ(game->task_text(), std::wstring(L"root/minigames/required/spot-") + wchar_t(variant));
  }
}

TEST_F(MiniGameChooseRequiredTest, ItsTimeEndsWithTheLeastAndATimeOfZeroNeverEnds) {
  publish(required_board());
  auto game = make<MiniGameChooseRequired>("required");
  game->update(4.0f);
  // One second is left, but the text still shows the 5 s from before this frame.
  EXPECT_EQ(game->mission_time_text(), L"00:05");
  game->update(1.0f);
  EXPECT_TRUE(game->is_finished());
  EXPECT_EQ(results, std::vector<float>{0.5f});

  publish("<untimed mission_time=\"0\"><required-spots n_spots=\"1\"/><trash-spots n_spots=\"1\"/>"
          "<results money_min=\"0.5\" money_max=\"1.5\"/></untimed>");
  // Drops the 0.5 paid by the timed game, so the comparison below sees the untimed one alone.
  results.clear();
  auto untimed = make<MiniGameChooseRequired>("untimed");
  untimed->update(1000.0f);
  EXPECT_FALSE(untimed->is_finished());
  // No position is given for this board, yet the point counts as a hit on the required spot and
  // not on the trash.
  press(*untimed, {5, 5});
  EXPECT_EQ(results, std::vector<float>{1.5f}) << "a hit pays the most, never a NaN";
}

TEST_F(MiniGameChooseRequiredTest, NoRequiredSpotsOrNoPicturesIsRefusedButNoTrashIsFine) {
  publish(required_board("n_required_spots=\"0\""));
  EXPECT_THROW(make<MiniGameChooseRequired>("required"), std::exception);
  // The missing counts default to one required spot, so it is the lack of required pictures that
  // refuses this board.
  publish("<required><required-spots n_spots=\"0\"/><trash-spots n_spots=\"2\"/></required>");
  EXPECT_THROW(make<MiniGameChooseRequired>("required"), std::exception);
  publish(required_board("n_required_spots=\"1\" n_trash_spots=\"0\""));
  EXPECT_EQ(make<MiniGameChooseRequired>("required")->spot_rects().size(), 1u);
}

}  // namespace
