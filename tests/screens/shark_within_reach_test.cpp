// Wherever the shark swims on the days that bring it, with the buildings of
// every rank its beach offers, the player sees it and reaches what shows: the
// panel's elements and the buildings' item buttons, which lie over the scene
// and take the clicks on them, never cover more than two thirds of what the
// shark draws (its lane runs below the panel's task slots, the item buttons
// of the huts by the water hide at most its fin or its belly), and a click
// through the game's window in the middle of what shows of it hits it, also
// where the rest lies under them or behind a hut.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/BeachDescriptor.hpp"
#include "core/LevelInfo.hpp"
#include "core/NormalLevelDescriptor.hpp"
#include "core/NormalLevelSettings.hpp"
#include "core/Session.hpp"
#include "corva/math/Point2.hpp"
#include "corva/math/Rectangle2.hpp"
#include "engine/MemoryImage.hpp"
#include "engine/Widget.hpp"
#include "gui/controllers/ObjRendererProperty.hpp"
#include "gui/controllers/ObjSelectorProperty.hpp"
#include "gui/controllers/SubjectCommonProperty.hpp"
#include "gui/controls/BuildingItemsSelectorManager.hpp"
#include "gui/controls/Interface.hpp"
#include "gui/desktop/GameDesktop.hpp"
#include "gui/renderers/BasicRenderer.hpp"
#include "logic/Game.hpp"
#include "logic/GameAction.hpp"
#include "logic/GameParameters.hpp"
#include "logic/Shark.hpp"
#include "logic/SharkBonus.hpp"
#include "screens/both_paths_fixture.hpp"
#include "screens/drawn_pixels.hpp"
#include "screens/support/widget_tree.hpp"

namespace screens_test {
namespace {

namespace gui = corva::tidewell::gui;
namespace logic = corva::tidewell::logic;
using Box = corva::math::Rectangle2<int>;
using Point = corva::math::Point2<int>;

constexpr int screen_width = 1024, screen_height = 768;
// A look at the shark every 0.2 s of its swim, some 14 pixels apart.
constexpr int updates_between_looks = 10;

struct SharkDay {
  std::string beach;
  unsigned index;
};

// How many of the pixels the shark draws lie under none of the boxes.
std::size_t Uncovered(const DrawnPixels& shark, const std::vector<Box>& over, std::size_t& drawn) {
  std::size_t uncovered = 0;
  drawn = 0;
  for (int y = 0; y < screen_height; ++y)
    for (int x = 0; x < screen_width; ++x) {
      if (!shark.covered(x, y)) continue;
      ++drawn;
      uncovered += std::none_of(over.begin(), over.end(), [&](const Box& box) { return box.contains({x, y}); });
    }
  return uncovered;
}

// Whether two colours differ plainly to the eye in a channel.
bool Plain(std::uint32_t a, std::uint32_t b) {
  constexpr int plain = 48;
  for (const int shift : {0, 8, 16})
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) >= plain) return true;
  return false;
}

// Of the points, those deepest inside the shape they make (what is left
// after peeling its edge off as often as anything is left), and of them the
// one nearest their middle: where a player clicks on what shows of the
// shark, away from its edges and from what covers it.
Point DeepestPoint(std::vector<Point> points) {
  for (;;) {
    std::set<std::pair<int, int>> inside;
    for (const Point& p : points) inside.insert({p.x, p.y});
    std::vector<Point> core;
    for (const Point& p : points) {
      bool surrounded = true;
      for (int dy = -1; dy <= 1 && surrounded; ++dy)
        for (int dx = -1; dx <= 1 && surrounded; ++dx) surrounded = inside.count({p.x + dx, p.y + dy}) > 0;
      if (surrounded) core.push_back(p);
    }
    if (core.empty()) break;
    points = std::move(core);
  }
  std::int64_t sum_x = 0, sum_y = 0;
  for (const Point& p : points) sum_x += p.x, sum_y += p.y;
  const auto n = static_cast<std::int64_t>(points.size());
  const Point centre{static_cast<int>(sum_x / n), static_cast<int>(sum_y / n)};
  const auto distance = [&](const Point& p) {
    return (p.x - centre.x) * (p.x - centre.x) + (p.y - centre.y) * (p.y - centre.y);
  };
  return *std::min_element(points.begin(), points.end(),
                           [&](const Point& a, const Point& b) { return distance(a) < distance(b); });
}

class SharkWithinReach : public BothPathsTest {
 protected:
  // No drinks game breaks into the swim.
  void ConfigureMore() override { Configure("game", "minigames_probability=\"0\""); }

  // The days of the campaign whose settings bring sharks.
  std::vector<SharkDay> SharkDays() const {
    namespace core = corva::tidewell::core;
    const core::Session& session = screens().session_controller()->session();
    std::vector<SharkDay> days;
    for (unsigned b = 0; b < session.beaches_size(); ++b) {
      const std::string& beach = session.beach_at(b)->id();
      for (unsigned index = 0; index < session.levels_size(beach); ++index)
        if (const auto normal =
                std::dynamic_pointer_cast<core::NormalLevelDescriptor>(session.level(beach, index).descriptor());
            normal && normal->settings().shark_enabled())
          days.push_back({beach, index});
    }
    return days;
  }

  // A shark that takes every click of its swim without diving.
  static std::shared_ptr<logic::SharkBonus> SendShark(gui::GameDesktop& desktop) {
    logic::GameParameters parameters = desktop.game().parameters();
    parameters.shark_damage_hits = 100000;
    desktop.game().set_parameters(parameters);
    auto bonus = std::make_shared<logic::SharkBonus>();
    desktop.game().attach(bonus);
    bonus->on_attach();
    desktop.game().add_action(logic::make_game_action_bonus_appeared(bonus));
    return bonus;
  }

  // What lies over the scene and takes the clicks on it there.
  static std::vector<Box> Over(gui::GameDesktop& desktop) {
    std::vector<Box> over;
    if (const auto* selectors = FindControl<gui::BuildingItemsSelectorManager>(desktop.widget().children))
      over = selectors->button_boxes();
    if (const auto* panel = FindControl<gui::Interface>(desktop.widget().children))
      for (const gui::Interface::Element& element : panel->elements()) over.push_back(element.box);
    return over;
  }

  // The screen's pixels that the shark's drawing changes plainly: what shows
  // of it (through a picture nearly opaque it shows only faintly).
  std::vector<Point> ShownPixels(gui::BasicRenderer& shark) {
    Kite::MemoryImage& frame = DrawFrame();
    const std::vector<std::uint32_t> with(frame.GetBits(), frame.GetBits() + screen_width * screen_height);
    const int layer = shark.layer();
    shark.set_layer(gui::BasicRenderer::unmanaged_layer);
    const std::uint32_t* without = DrawFrame().GetBits();
    shark.set_layer(layer);
    std::vector<Point> shown;
    for (int y = 0; y < screen_height; ++y)
      for (int x = 0; x < screen_width; ++x)
        if (Plain(with[static_cast<std::size_t>(y) * screen_width + x],
                  without[static_cast<std::size_t>(y) * screen_width + x]))
          shown.push_back({x, y});
    return shown;
  }

  // The shark's whole swim on the day: how far across the beach it was
  // looked at.
  int Swim(const SharkDay& day, unsigned rank) {
    const std::string name = day.beach + " day " + std::to_string(day.index + 1) + ", buildings of rank " +
                             std::to_string(rank);
    SCOPED_TRACE(name);
    gui::GameScreen* level = StartLevelOf(day.beach, day.index, BuildingsOfRank(day.beach, rank));
    auto* desktop = level ? dynamic_cast<gui::GameDesktop*>(level->desktop()) : nullptr;
    EXPECT_NE(desktop, nullptr);
    if (desktop == nullptr) return 0;
    EXPECT_EQ(desktop->absolute_position(), Point(0, 0)) << "the scene's pixels are the screen's";
    const std::shared_ptr<logic::SharkBonus> bonus = SendShark(*desktop);
    const std::shared_ptr<logic::Shark> shark = bonus->shark();
    EXPECT_TRUE(UpdatesUntil([&] { return gui::subject_common_property(*shark) != nullptr; }, 3000));
    int left = screen_width, right = 0;
    for (int update = 0; update < 3000 && !bonus->is_finished(); ++update) {
      app->UpdateAfter(20);
      const std::shared_ptr<gui::BasicRenderer> renderer = gui::obj_renderer(*shark).lock();
      const auto selectable = gui::obj_selector_property(*shark);
      if (!renderer || !selectable || !selectable->is_selectable()) break;
      if (update % updates_between_looks != 0) continue;
      const DrawnPixels alone(screen_width, screen_height, [&](Kite::Graphics& g) { renderer->draw(g); });
      std::size_t drawn = 0;
      const std::size_t uncovered = Uncovered(alone, Over(*desktop), drawn);
      const Point at{static_cast<int>(shark->position().x), static_cast<int>(shark->position().y)};
      left = std::min(left, at.x);
      right = std::max(right, at.x);
      EXPECT_GE(3 * uncovered, drawn) << "the panel and the item buttons cover " << drawn - uncovered << " of the "
                                      << drawn << " pixels of the shark at (" << at.x << ", " << at.y << ")";
      const std::vector<Point> shown = ShownPixels(*renderer);
      EXPECT_FALSE(shown.empty()) << "nothing shows of the shark at (" << at.x << ", " << at.y << ")";
      if (shown.empty()) continue;
      const Point click = DeepestPoint(shown);
      const int hits = shark->hits();
      MoveMouse(click.x, click.y);
      app->UpdateAfter(20);
      Click(click.x, click.y);
      EXPECT_TRUE(UpdatesUntil([&] { return shark->hits() > hits; }, 3))
          << "a click at (" << click.x << ", " << click.y << ") on what shows of the shark at (" << at.x << ", "
          << at.y << ") missed it";
    }
    return right - left;
  }
};

TEST_P(SharkWithinReach, OnEveryDayThatBringsIt) {
  ASSERT_TRUE(NameNewPlayer());
  const std::vector<SharkDay> days = SharkDays();
  ASSERT_FALSE(days.empty());
  for (const SharkDay& day : days)
    for (unsigned rank = 0; rank < BuildingRanks(day.beach); ++rank)
      EXPECT_GT(Swim(day, rank), 900) << "the shark swims across the whole beach";
}

INSTANTIATE_TEST_SUITE_P(SoftwareDisplay, SharkWithinReach, ::testing::Values(Display::software), DisplayName);

}  // namespace
}  // namespace screens_test
