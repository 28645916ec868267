// Why a waiting customer cannot be seated, on a resort level's desktop on the
// packed sample content: a customer dimmed while every changing cabin or
// every lounge is taken tells the reason under the pointer, as a click on it
// does, and stops once it can be seated.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/screens/Input.hpp"
#include "corva/kite/screens/TextTooltip.hpp"
#include "corva/kite/screens/Tooltip.hpp"
#include "corva/kite/screens/events.hpp"
#include "engine/Widget.hpp"
#include "gui/controllers/ObjSelectorProperty.hpp"
#include "gui/controllers/ObjRendererProperty.hpp"
#include "gui/controls/ObjSelector.hpp"
#include "gui/renderers/BasicRenderer.hpp"
#include "logic/Building.hpp"
#include "logic/BuildingKind.hpp"
#include "logic/Buildings.hpp"
#include "logic/Customer.hpp"
#include "logic/CustomerRouter.hpp"
#include "logic/Game.hpp"
#include "screens/game_desktop_fixture.hpp"
#include "screens/support/visitors.hpp"

namespace screens_test {
namespace {

namespace logic = corva::tidewell::logic;
namespace kite = corva::kite;
using Point = corva::math::Point2<int>;

// The texts a click on the refused customer shows.
std::wstring NoCabin() { return kite::skin()->text("root/game/messages/no-open-cloakroom"); }
std::wstring NoLounge() { return kite::skin()->text("root/game/messages/no-open-lounge"); }

class SeatingRefusalDesktopTest : public GameDesktopFixture {
 protected:
  void TearDown() override {
    arrivals.reset();
    GameDesktopFixture::TearDown();
  }

  void StartServing() {
    StartGame();
    StartLevel({"driftwood-cove", 0});
    FillTheScreen();
    arrivals = std::make_shared<Visitors>();
    desktop->add_listener(arrivals);
  }

  std::shared_ptr<logic::Customer> NextArrival() {
    const std::size_t seen = arrivals->customers.size();
    if (!FramesUntil([&] { return arrivals->customers.size() > seen; }, 120)) return nullptr;
    FramesUntil([] { return false; }, 1);  // on the walkway, clear of the screen's edge
    return arrivals->customers.back();
  }

  gui::ObjSelector& Selector() const {
    for (Kite::Widget* widget : desktop->widget().children)
      if (auto* selector = dynamic_cast<gui::ObjSelector*>(kite::Control::control_of_widget(widget))) return *selector;
    throw std::runtime_error("no object selector");
  }

  // The pointer moves to the point; the selector tells what lies under it at
  // the next frame.
  void PointAt(const Point& point) {
    input.set_cursor(point);
    kite::PositionEvent move(input, {0, 0});
    Selector().do_process_event(move);
    Frame(frame_time);
  }

  // The pointer over a pixel of the customer, searched across its picture.
  bool PointAtCustomer(const logic::Customer& customer) {
    const auto renderer = gui::obj_renderer(customer).lock();
    if (!renderer) return false;
    const auto box = renderer->bounds();
    for (int y = box.top + 8; y < box.bottom; y += 6)
      for (int x = box.left + 4; x < box.right; x += 4) {
        input.set_cursor({x, y});
        kite::PositionEvent move(input, {0, 0});
        if (!Selector().do_process_event(move).get()) continue;
        Frame(frame_time);
        return true;
      }
    return false;
  }

  std::wstring Explained() const {
    const auto tooltip = std::dynamic_pointer_cast<kite::TextTooltip>(Selector().tooltip());
    return tooltip ? tooltip->text() : std::wstring();
  }

  logic::CustomerRouter& router() const { return desktop->game().customer_router(); }

  std::shared_ptr<Visitors> arrivals;
  kite::Input input;
};

// While the only cabin is taken, the pointer over a waiting customer says so;
// with the cabins free but every lounge closed, it says that; a customer who
// can be seated says nothing. A click on the refused customer seats nobody.
TEST_F(SeatingRefusalDesktopTest, ACustomerWhoCannotBeSeatedSaysWhyUnderThePointer) {
  StartServing();
  ASSERT_FALSE(NoCabin().empty() || NoLounge().empty());
  ASSERT_EQ(desktop->game().buildings().count_of_kind(logic::building_cloakroom), 1);
  const std::shared_ptr<logic::Customer> first = NextArrival();
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(PointAtCustomer(*first));
  EXPECT_EQ(Explained(), L"") << "a customer who can be seated";
  gui::obj_selector_property(*first)->select({0, 0});
  Frame(frame_time);
  ASSERT_NE(router().lounge_of(first), nullptr);
  FramesUntil([] { return false; }, 0.3f);
  EXPECT_EQ(Explained(), L"") << "the guest just seated holds the cabin, which is no refusal of anyone";

  const std::shared_ptr<logic::Customer> second = NextArrival();
  ASSERT_NE(second, nullptr);
  ASSERT_TRUE(PointAtCustomer(*second));
  EXPECT_EQ(Explained(), NoCabin()) << "the first customer holds the cabin";
  const std::shared_ptr<kite::Tooltip> told = Selector().tooltip();
  gui::obj_selector_property(*second)->select({0, 0});
  Frame(frame_time);
  EXPECT_EQ(router().lounge_of(second), nullptr);

  ASSERT_TRUE(FramesUntil([&] { return router().visitors_of_kind_count(logic::building_cloakroom) +
                                           router().followers_of_kind_count(logic::building_cloakroom) ==
                                       0; },
                          60))
      << "the first customer has changed";
  FramesUntil([] { return false; }, 0.3f);
  EXPECT_EQ(Explained(), L"") << "the pointer has not moved, the reason has gone";
  EXPECT_FALSE(told->is_visible()) << "and so has the tooltip that told it";

  for (const auto& lounge : desktop->game().buildings().of_kind(logic::building_lounge)) lounge->clear_ready();
  FramesUntil([] { return false; }, 0.3f);
  EXPECT_EQ(Explained(), NoLounge()) << "the reason follows the lounges";
  PointAt({2, 2});
  EXPECT_EQ(Explained(), L"") << "the pointer has left the customer";

  ASSERT_TRUE(PointAtCustomer(*second));
  ASSERT_EQ(Explained(), NoLounge());
  kite::PositionEvent onto_a_balloon(input, {0, 0});
  onto_a_balloon.set_processed_by(&root);
  Selector().do_process_event(onto_a_balloon);
  Frame(frame_time);
  EXPECT_EQ(Explained(), L"") << "the pointer went onto a control over the customer";
}

}  // namespace
}  // namespace screens_test
