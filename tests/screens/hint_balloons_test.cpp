// The tutorial's balloons over a running level as the player sees them: a
// floating message keeps clear of a hint's balloon, drawn over it.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/Session.hpp"
#include "core/TutorialManager.hpp"
#include "corva/kite/screens/Tooltip.hpp"
#include "corva/math/Rectangle2.hpp"
#include "gui/controls/TutorialBalloon.hpp"
#include "gui/controls/TutorialViewerControlBase.hpp"
#include "gui/controls/TutorialViewerController.hpp"
#include "gui/desktop/GameDesktop.hpp"
#include "gui/renderers/MovableTextRenderer.hpp"
#include "gui/renderers/RendererManager.hpp"
#include "screens/both_paths_fixture.hpp"

namespace screens_test {
namespace {

namespace core = corva::tidewell::core;
namespace gui = corva::tidewell::gui;
namespace kite = corva::kite;
using Box = corva::math::Rectangle2<int>;
using Point = corva::math::Point2<int>;

class HintBalloonsOverALevel : public BothPathsTest {
 protected:
  // The second level of the first beach, started by a new player.
  void SetUp() override {
    BothPathsTest::SetUp();
    ASSERT_TRUE(NameNewPlayer());
    gui::GameScreen* level = StartLevelOf("driftwood-cove", 1);
    ASSERT_NE(level, nullptr);
    desktop = &dynamic_cast<gui::GameDesktop&>(*level->desktop());
    viewer = gui::TutorialViewerController::installed_in(Tutorial());
    ASSERT_NE(viewer, nullptr);
  }

  core::Session& Session() const { return screens().session_controller()->session(); }
  core::TutorialManager& Tutorial() const { return Session().tutorial_manager(); }

  // The hint shown alone, its balloon landed; null when it never lands.
  std::shared_ptr<gui::TutorialViewerControlBase> Landed(const std::string& hint) {
    Tutorial().reset();
    if (!Session().show_tutorial_action(hint)) return nullptr;
    std::shared_ptr<gui::TutorialViewerControlBase> shown;
    const bool landed =
        UpdatesUntil([&] { return (shown = viewer->control(hint)) && shown->balloon().arrived(); }, 200);
    return landed ? shown : nullptr;
  }

  static Box Shown(const kite::Control& control) { return {control.absolute_position(), control.dimensions()}; }

  gui::GameDesktop* desktop = nullptr;
  std::shared_ptr<gui::TutorialViewerController> viewer;
};

// A floating message keeps clear of a hint's balloon over the level, tail
// and all (the tutorial draws its balloons over the messages), and still
// shows at once: the hints at the top of the beach, each with the messages
// that float under the panel.
TEST_P(HintBalloonsOverALevel, AFloatingMessageKeepsClearOfAHintsBalloon) {
  std::shared_ptr<gui::MovableTextRenderer> text;
  for (unsigned i = 0; i < desktop->renderer_manager().count() && !text; ++i)
    text = std::dynamic_pointer_cast<gui::MovableTextRenderer>(desktop->renderer_manager().renderer(i));
  ASSERT_NE(text, nullptr);
  const Point origin = desktop->absolute_position();
  for (const char* hint : {"bonus-inc-money-activated", "customer-scared"})
    for (const char* message : {"root/game/messages/open-lounge-reminder", "root/game/messages/no-open-lounge",
                                "root/game/messages/click-chain1"}) {
      SCOPED_TRACE(std::string(hint) + ", " + message);
      const auto shown = Landed(hint);
      ASSERT_NE(shown, nullptr);
      const Box balloon = Shown(*shown->balloon().balloon());
      text->show_message(message);
      ASSERT_EQ(text->messages().size(), 1u) << "shown at once";
      for (int update = 0; update < 500 && !text->messages().empty(); ++update) {
        const gui::MovableTextRenderer::ShownMessage floating = text->messages().front();
        const Point at = corva::math::round_to_point2(floating.position);
        const Box words({at.x + origin.x, at.y + origin.y}, floating.dimensions);
        ASSERT_FALSE(corva::math::overlaps(words, balloon)) << "update " << update;
        ASSERT_GE(words.top, 96) << "below the panel";
        app->UpdateAfter(20);
      }
      ASSERT_TRUE(text->messages().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(SoftwareDisplay, HintBalloonsOverALevel, ::testing::Values(Display::software), DisplayName);

}  // namespace
}  // namespace screens_test
