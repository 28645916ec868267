// The choose games as the packed sample content offers them: the rubber ring
// of the first beach's bathing shacks brings the active-spot game and its
// souvenir the required-find game, each built from the content's own
// settings and played to a result with a press through its control.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "corva/kite/screens/Input.hpp"
#include "corva/kite/screens/events.hpp"
#include "gui/controllers/MiniGameChooseActive.hpp"
#include "gui/controllers/MiniGameChooseRequired.hpp"
#include "gui/controllers/MiniGameControl.hpp"
#include "gui/controllers/MiniGameFactory.hpp"
#include "logic/Item.hpp"
#include "screens/game_desktop_fixture.hpp"

namespace screens_test {
namespace {

using corva::math::Point2;
using corva::math::Rectangle2;

class MiniGameChooseContent : public GameDesktopFixture {
 protected:
  // A left press at the point of the game's own board, through its control.
  float PressThroughControl(const std::shared_ptr<gui::MiniGameBase>& game, Point2<int> point) {
    float paid = 0.0f;
    game->set_result_callback([&paid](float result) { paid = result; });
    gui::MiniGameControl control(game);
    root.set_dimensions({1024, 768});
    root.add_child(control);
    control.set_position({300, 200});
    corva::kite::Input input;
    input.set_cursor({300 + point.x, 200 + point.y});
    corva::kite::SelectPressEvent press(input);
    EXPECT_TRUE(control.process_event(press).get());
    EXPECT_TRUE(control.is_finished());
    return paid;
  }

  static Point2<int> Centre(const Rectangle2<int>& rect) {
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
  }
};

TEST_F(MiniGameChooseContent, TheRubberRingBringsSixTilesAndAnEarlyCatchPaysNearlyHalfAsMuchAgain) {
  StartGame();
  gui::MiniGameFactory factory(session());
  const auto game = std::dynamic_pointer_cast<gui::MiniGameChooseActive>(
      factory.create_minigame(corva::tidewell::logic::Item("rubber-ring")));
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->spot_count(), 6u);
  EXPECT_EQ(game->size(), (corva::math::Dimensions2<int>{248, 200}));
  EXPECT_EQ(game->active_spot_rect().dimensions(), (corva::math::Dimensions2<int>{64, 64}));
  game->update(0.6f);
  EXPECT_FLOAT_EQ(PressThroughControl(game, Centre(game->active_spot_rect())), 1.0f + 0.5f * 5.4f / 6.0f);
}

TEST_F(MiniGameChooseContent, TheSouvenirAsksForOneOfItsThreeFindsAmongThreeOthers) {
  StartGame();
  gui::MiniGameFactory factory(session());
  const auto game = std::dynamic_pointer_cast<gui::MiniGameChooseRequired>(
      factory.create_minigame(corva::tidewell::logic::Item("souvenir")));
  ASSERT_NE(game, nullptr);
  const auto spots = game->spot_rects();
  ASSERT_EQ(spots.size(), 4u);
  const std::vector<std::wstring> tasks = {L"Find the red starfish!", L"Find the sand dollar!",
                                           L"Find the hermit crab!"};
  EXPECT_NE(std::find(tasks.begin(), tasks.end(), game->task_text()), tasks.end()) << "an English task";
  EXPECT_FLOAT_EQ(PressThroughControl(game, Centre(spots.back())), 1.0f) << "a look-alike pays the least";
}

}  // namespace
}  // namespace screens_test
