// The tutorial's balloons over a running level as the player sees them: the
// text of a hint keeps some of its balloon's face free on every side, and a
// floating message keeps clear of a hint's balloon, drawn over it.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>

#include "core/Profile.hpp"
#include "core/Session.hpp"
#include "core/TutorialManager.hpp"
#include "core/TutorialPlayer.hpp"
#include "corva/kite/screens/Tooltip.hpp"
#include "corva/math/Rectangle2.hpp"
#include "gui/controls/TutorialBalloon.hpp"
#include "gui/controls/TutorialViewerControlBase.hpp"
#include "gui/controls/TutorialViewerController.hpp"
#include "gui/desktop/GameDesktop.hpp"
#include "gui/renderers/MovableTextRenderer.hpp"
#include "gui/renderers/RendererManager.hpp"
#include "screens/both_paths_fixture.hpp"
#include "support/GoldenPicture.hpp"

namespace screens_test {
namespace {

namespace core = corva::tidewell::core;
namespace gui = corva::tidewell::gui;
namespace kite = corva::kite;
using Box = corva::math::Rectangle2<int>;
using Point = corva::math::Point2<int>;

class HintBalloonsOverALevel : public BothPathsTest {
 protected:
  // The second level of the first beach, started by a new player who has
  // done the first day's first lesson (seating a guest), as one who comes
  // to the second day has.
  void SetUp() override {
    BothPathsTest::SetUp();
    ASSERT_TRUE(NameNewPlayer());
    Session().current_profile()->find_property<core::TutorialPlayer>()->complete_action("walking-customer-appeared");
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

  // The sides on which the face of the balloon drawn on the frame runs on
  // for fewer than `margin` pixels past the ink of its text, looking out from
  // the ink's box along every row and column; empty when none. The face is the
  // balloon's commonest colour, the ink what is nearer the text's dark blue
  // than the face about the text's box; the face ends where the rim, its
  // shadow or the beach begins.
  static std::string FaceAroundInk(const test_support::RgbaPicture& frame, const Box& balloon, const Box& text,
                                   int margin) {
    using Rgb = std::array<int, 3>;
    const auto at = [&](int x, int y) {
      const std::size_t i = (static_cast<std::size_t>(y) * frame.width + x) * 4;
      return Rgb{frame.rgba[i], frame.rgba[i + 1], frame.rgba[i + 2]};
    };
    std::map<Rgb, int> colours;
    for (int y = balloon.top; y < balloon.bottom; ++y)
      for (int x = balloon.left; x < balloon.right; ++x) ++colours[at(x, y)];
    const Rgb face = std::max_element(colours.begin(), colours.end(), [](const auto& a, const auto& b) {
                       return a.second < b.second;
                     })->first;
    const Rgb blue{20, 33, 61};
    const auto distance = [](const Rgb& a, const Rgb& b) {
      return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
    };
    Box ink{text.right, text.bottom, text.left, text.top};
    for (int y = text.top - margin; y < text.bottom + margin; ++y)
      for (int x = text.left - margin; x < text.right + margin; ++x)
        if (distance(at(x, y), blue) < distance(at(x, y), face))
          ink = {std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x + 1), std::max(ink.bottom, y + 1)};
    if (ink.left >= ink.right) return "no ink";
    // A smoothed letter's edge is face and blue mixed: on the line between them.
    const auto face_or_letter = [&](const Rgb& c) {
      double along = 0, length = 0;
      for (int k = 0; k < 3; ++k) {
        along += static_cast<double>(c[k] - face[k]) * (blue[k] - face[k]);
        length += static_cast<double>(blue[k] - face[k]) * (blue[k] - face[k]);
      }
      const double t = std::clamp(along / length, 0.0, 1.0);
      double off = 0;
      for (int k = 0; k < 3; ++k) off += std::abs(c[k] - (face[k] + t * (blue[k] - face[k])));
      return off < 24;
    };
    // The face's run from (x, y) on by (dx, dy).
    const auto run = [&](int x, int y, int dx, int dy) {
      int n = 0;
      while (balloon.contains({x, y}) && face_or_letter(at(x, y)) && n < margin) x += dx, y += dy, ++n;
      return n;
    };
    int above = margin, below = margin, left = margin, right = margin;
    for (int x = ink.left; x < ink.right; ++x) {
      above = std::min(above, run(x, ink.top - 1, 0, -1));
      below = std::min(below, run(x, ink.bottom, 0, 1));
    }
    for (int y = ink.top; y < ink.bottom; ++y) {
      left = std::min(left, run(ink.left - 1, y, -1, 0));
      right = std::min(right, run(ink.right, y, 1, 0));
    }
    std::ostringstream faults;
    for (const auto& [side, room] : {std::pair{"above", above}, {"below", below}, {"left", left}, {"right", right}})
      if (room < margin) faults << side << " " << room << " px of face; ";
    return faults.str();
  }

  gui::GameDesktop* desktop = nullptr;
  std::shared_ptr<gui::TutorialViewerController> viewer;
};

// The text in a hint's balloon as the player sees it: drawn on the frame, its
// ink keeps some of the balloon's face free on every side, whichever side
// of its tail the balloon hangs on and however many lines the text takes.
TEST_P(HintBalloonsOverALevel, AHintsTextKeepsItsMarginInItsBalloon) {
  constexpr int margin = 4;
  const struct {
    const char* hint;
    bool below;
  } hints[] = {{"walking-customer-has-bonus", false},
               {"seller-welcome-complete", false},
               {"customer-scared", true},
               {"bonus-inc-money-activated", true}};
  for (const auto& h : hints) {
    SCOPED_TRACE(h.hint);
    const auto shown = Landed(h.hint);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->balloon().hangs_below(), h.below);
    Frame();
    const kite::Tooltip& balloon = *shown->balloon().balloon();
    EXPECT_EQ(FaceAroundInk(PresentedFrame(), Shown(balloon), Shown(*balloon.content()), margin), "");
  }
}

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
