// Why a waiting customer cannot be seated, on a resort level's desktop on the
// packed sample content: a customer dimmed while every changing cabin or
// every lounge is taken tells the reason under the pointer, as a click on it
// does, and stops once it can be seated, once it has walked out from under
// the pointer, and while the click's floating message says the same words.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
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
#include "gui/renderers/MovableTextRenderer.hpp"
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

  static Point Middle(const logic::Customer& customer) {
    const auto box = gui::obj_renderer(customer).lock()->bounds();
    return {(box.left + box.right) / 2, (box.top + box.bottom) / 2};
  }

  // The pointer over the middle of the customer, who walks on under it.
  bool PointAtCustomer(const logic::Customer& customer) {
    input.set_cursor(Middle(customer));
    kite::PositionEvent move(input, {0, 0});
    if (!Selector().do_process_event(move).get()) return false;
    Frame(frame_time);
    return true;
  }

  // The pointer keeps to the walking customer for the seconds given.
  void FollowFor(const logic::Customer& customer, float seconds) {
    for (float t = 0; t < seconds; t += frame_time) PointAtCustomer(customer);
  }

  // A floating message over the level shows or waits with these words.
  bool Floating(const std::wstring& words) const {
    for (const auto& renderer : Renderers())
      if (const auto text = std::dynamic_pointer_cast<gui::MovableTextRenderer>(renderer))
        return text->says(words);
    return false;
  }

  void SetLoungesReady(bool ready) {
    for (const auto& lounge : desktop->game().buildings().of_kind(logic::building_lounge))
      ready ? lounge->set_ready() : lounge->clear_ready();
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
  gui::obj_selector_property(*second)->select({0, 0});
  Frame(frame_time);
  EXPECT_EQ(router().lounge_of(second), nullptr);

  ASSERT_TRUE(FramesUntil([&] { return router().visitors_of_kind_count(logic::building_cloakroom) +
                                           router().followers_of_kind_count(logic::building_cloakroom) ==
                                       0; },
                          60))
      << "the first customer has changed";
  const std::shared_ptr<logic::Customer> third = NextArrival();
  ASSERT_NE(third, nullptr);
  SetLoungesReady(false);
  ASSERT_TRUE(PointAtCustomer(*third));
  FollowFor(*third, 0.3f);
  EXPECT_EQ(Explained(), NoLounge()) << "the reason follows the lounges";
  PointAt({2, 2});
  EXPECT_EQ(Explained(), L"") << "the pointer has left the customer";

  ASSERT_TRUE(PointAtCustomer(*third));
  ASSERT_EQ(Explained(), NoLounge());
  kite::PositionEvent onto_a_balloon(input, {0, 0});
  onto_a_balloon.set_processed_by(&root);
  Selector().do_process_event(onto_a_balloon);
  Frame(frame_time);
  EXPECT_EQ(Explained(), L"") << "the pointer went onto a control over the customer";
}

// The refusal under the pointer ends with what it speaks of, and never
// says again what the click's floating message says. Every lounge is closed
// while the cabins are free: the first guest cannot be seated.
class SeatingRefusalEndTest;

struct RefusalEnd {
  const char* name;
  // What happens to the refused guest under the pointer.
  std::function<void(SeatingRefusalEndTest&, const std::shared_ptr<logic::Customer>&)> happens;
  // The click's floating message shows the refusal's words meanwhile.
  bool floating_words;
};

void PrintTo(const RefusalEnd& end, std::ostream* out) { *out << end.name; }

class SeatingRefusalEndTest : public SeatingRefusalDesktopTest, public testing::WithParamInterface<RefusalEnd> {
 public:
  // The pointer rests on the guest's trailing side, clear of whoever walks
  // up behind, until the guest has walked on from under it.
  void WalksOnUnderAStillPointer(const std::shared_ptr<logic::Customer>& guest) {
    const int from = Middle(*guest).x;
    FollowFor(*guest, 0.1f);
    const bool leftwards = Middle(*guest).x < from;
    const auto box = gui::obj_renderer(*guest).lock()->bounds();
    const Point still{leftwards ? box.right - 12 : box.left + 12, Middle(*guest).y};
    PointAt(still);
    ASSERT_EQ(Explained(), NoLounge()) << "still on the guest";
    ASSERT_TRUE(FramesUntil([&] { return Explained().empty(); }, 2));
    const auto now = gui::obj_renderer(*guest).lock()->bounds();
    EXPECT_FALSE(corva::math::Rectangle2<int>(now.left + 1, now.top, now.right - 1, now.bottom).contains(still))
        << "the guest walked on from under the pointer";
    EXPECT_EQ(router().lounge_of(guest), nullptr) << "the guest is still refused";
  }
  void TheLoungesOpen(const std::shared_ptr<logic::Customer>& guest) {
    SetLoungesReady(true);
    FollowFor(*guest, 0.3f);
  }
  void IsSeated(const std::shared_ptr<logic::Customer>& guest) {
    SetLoungesReady(true);
    gui::obj_selector_property(*guest)->select({0, 0});
    FollowFor(*guest, 0.3f);
    EXPECT_NE(router().lounge_of(guest), nullptr);
  }
  void IsClicked(const std::shared_ptr<logic::Customer>& guest) {
    gui::obj_selector_property(*guest)->select({0, 0});
    FollowFor(*guest, 0.3f);
  }
};

TEST_P(SeatingRefusalEndTest, TheTooltipGoesOrGivesWayToTheFloatingMessage) {
  StartServing();
  const std::shared_ptr<logic::Customer> guest = NextArrival();
  ASSERT_NE(guest, nullptr);
  SetLoungesReady(false);
  ASSERT_TRUE(PointAtCustomer(*guest));
  FollowFor(*guest, 0.3f);
  ASSERT_EQ(Explained(), NoLounge());

  GetParam().happens(*this, guest);
  EXPECT_EQ(Explained(), L"");
  EXPECT_EQ(Floating(NoLounge()), GetParam().floating_words);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SeatingRefusalEndTest,
    testing::Values(RefusalEnd{"WalksOn", &SeatingRefusalEndTest::WalksOnUnderAStillPointer, false},
                    RefusalEnd{"ReasonEnds", &SeatingRefusalEndTest::TheLoungesOpen, false},
                    RefusalEnd{"Seated", &SeatingRefusalEndTest::IsSeated, false},
                    RefusalEnd{"ClickedWhileRefused", &SeatingRefusalEndTest::IsClicked, true}),
    [](const testing::TestParamInfo<RefusalEnd>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace screens_test
