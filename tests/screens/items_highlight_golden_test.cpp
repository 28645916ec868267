// The tutorial's highlight over the toy barrow's good that a customer orders,
// on lantern bay's second level: found by the very good (the barrow keys its
// buttons by the goods' pictures), drawn over its button on the software
// display and on the 3-D path: tests/screens/golden/items_highlight_toy.png
// and ..._direct3d.png.
//
// After an intended change, regenerate the pictures (each path in a process
// of its own) and look at both:
//   CORAL_UPDATE_GOLDEN=1 ctest --test-dir <build> -R ItemsHighlightGolden
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "corva/kite/screens/Control.hpp"
#include "engine/Widget.hpp"
#include "gui/controllers/ObjRendererProperty.hpp"
#include "gui/controls/BuildingItemsSelectorManager.hpp"
#include "gui/desktop/GameDesktop.hpp"
#include "gui/renderers/HighlightBuildingsItemsRenderer.hpp"
#include "gui/renderers/RendererManager.hpp"
#include "logic/Building.hpp"
#include "logic/Buildings.hpp"
#include "logic/Customer.hpp"
#include "logic/CustomerOrder.hpp"
#include "logic/CustomerRouter.hpp"
#include "logic/Game.hpp"
#include "logic/Item.hpp"
#include "logic/ItemSystem.hpp"
#include "screens/both_paths_fixture.hpp"
#include "screens/support/screens_test_support.hpp"

namespace {

using namespace corva::tidewell::gui;
namespace logic = corva::tidewell::logic;
using screens_test::Display;
using Point = corva::math::Point2<int>;

constexpr int cut_size = 96;

test_support::RgbaPicture CutAround(const test_support::RgbaPicture& frame, Point centre) {
  return test_support::Cropped(frame, centre.x - cut_size / 2, centre.y - cut_size / 2, cut_size, cut_size);
}

class ItemsHighlightGolden : public screens_test::BothPathsTest {
 protected:
  static std::shared_ptr<HighlightBuildingsItemsRenderer> Highlight(GameDesktop& desktop) {
    RendererManager& renderers = desktop.renderer_manager();
    for (unsigned i = 0; i < renderers.count(); ++i)
      if (auto found = std::dynamic_pointer_cast<HighlightBuildingsItemsRenderer>(renderers.renderer(i))) return found;
    return nullptr;
  }

  static BuildingItemsSelectorManager* Selectors(GameDesktop& desktop) {
    for (Kite::Widget* widget : desktop.widget().children)
      if (auto* manager = dynamic_cast<BuildingItemsSelectorManager*>(corva::kite::Control::control_of_widget(widget)))
        return manager;
    return nullptr;
  }

  // A click on the first customer of the waiting line, who then walks to a
  // lounge through the cloakroom; false while nobody waits.
  bool SeatFirstWaiting(logic::Game& game) {
    std::shared_ptr<logic::Customer> first;
    if (game.customer_router().waiting_line(&first, 1) == 0) return false;
    const auto renderer = obj_renderer(*first).lock();
    if (!renderer) return false;
    const auto box = renderer->bounds();
    const Point middle{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    MoveMouse(middle.x, middle.y);
    Click(middle.x, middle.y);
    return true;
  }

  static std::shared_ptr<logic::Customer> FirstWithOrder(logic::Game& game) {
    std::vector<std::shared_ptr<logic::Customer>> customers;
    game.customer_router().visitors_with_orders(customers);
    return customers.empty() ? nullptr : customers.front();
  }
};

TEST_P(ItemsHighlightGolden, TheOrderedToyIsHighlightedAtItsOwnButton) {
  GameDesktop* desktop = DesktopOfLevel("lantern-bay", 1);
  ASSERT_NE(desktop, nullptr);
  logic::Game& game = desktop->game();
  const auto barrows = game.buildings().of_kind(logic::building_toy);
  ASSERT_EQ(barrows.size(), 1u);
  ASSERT_GT(barrows.front()->items().size(), 1u);
  const std::shared_ptr<logic::Item> good = *(barrows.front()->items().begin() + 1);
  ASSERT_TRUE(UpdatesUntil([&] { return SeatFirstWaiting(game); }, 3000)) << "a customer seated";
  ASSERT_TRUE(UpdatesUntil([&] { return FirstWithOrder(game) != nullptr; }, 6000)) << "an order within two minutes";

  logic::CustomerRequestTags toy;
  toy.add_tag(good->name());
  toy.set_item_id(good->id());
  logic::CustomerOrder order(logic::order_kind_by_image);
  order.add_request(logic::CustomerRequest(toy));
  FirstWithOrder(game)->set_order(order);
  const auto highlight = Highlight(*desktop);
  ASSERT_NE(highlight, nullptr);
  highlight->set_enabled(true);
  ASSERT_EQ(highlight->positions().size(), 1u) << "the one good, not every toy";
  const Point button = highlight->positions().front();
  EXPECT_EQ(Selectors(*desktop)->find_item_button_position(good->id()), button);

  for (int elapsed = 0; elapsed < 400; elapsed += 20) app->UpdateAfter(20);
  Frame();
  const std::string name = Software() ? "items_highlight_toy" : "items_highlight_toy_direct3d";
  EXPECT_EQ(test_support::CompareWithGolden("screens", name, CutAround(PresentedFrame(), {button.x + 20, button.y + 20})),
            "");
}

INSTANTIATE_TEST_SUITE_P(BothPaths, ItemsHighlightGolden, ::testing::Values(Display::software, Display::direct3d),
                         screens_test::DisplayName);

}  // namespace
