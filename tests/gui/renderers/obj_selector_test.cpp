// Picking objects of the level view by rectangle and by animation pixel.
#include "gui/controls/ObjSelector.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../characters/character_fixtures.hpp"
#include "corva/kite/screens/events.hpp"
#include "gui/controllers/ObjRendererProperty.hpp"
#include "gui/controllers/ObjSelectorProperty.hpp"
#include "gui/renderers/BasicRenderer.hpp"
#include "logic/Obj.hpp"

namespace corva::tidewell::gui {
namespace {

namespace kite = corva::kite;
using Rect = math::Rectangle2<int>;

// A renderer that draws nothing and reports whatever box it was given. The box is public so that a
// test can move an object after it was registered.
class BoxRenderer : public BasicRenderer {
 public:
  BoxRenderer(int layer, Rect box) : BasicRenderer(layer), box(box) {}
  bool is_finished() const override { return false; }
  void draw(Kite::Graphics&) override {}
  void draw_under(Kite::Graphics&) override {}
  void update(float) override {}
  bool visible_when_paused() const override { return true; }
  Rect bounds() const override { return box; }
  Rect box;
  // Read only by the draw order that one test installs; a higher row is drawn later, so on top.
  int row = 0;
};

// Callbacks of every added object write into one log, so a test checks both which events were
// delivered and their order.
class ObjSelectorTest : public ::testing::Test {
 protected:
  // Keeps the object, its renderer and its property alive for the test. Letting go of the last
  // Thing for an object destroys that object, which one test uses.
  struct Thing {
    std::shared_ptr<logic::Obj> object;
    std::shared_ptr<BoxRenderer> renderer;
    std::shared_ptr<ObjSelectorProperty> property;
  };

  // Attaches the renderer and selector properties before the object is registered. Without a pick
  // animation the rectangle alone decides a hit; with one, the pixel under the pointer counts too.
  Thing add(const std::string& name, int layer, Rect box, float scale = 1.0f,
            std::shared_ptr<kite::a3d::Animation> pick_animation = nullptr, bool mirrored = false) {
    Thing thing{std::make_shared<logic::Obj>(), std::make_shared<BoxRenderer>(layer, box), nullptr};
    add_obj_renderer_property(thing.object, thing.renderer);
    thing.property = add_obj_selector_property(thing.object, pick_animation, mirrored);
    thing.property->set_hover_callback([this, name](bool in) { log.push_back((in ? "enter " : "leave ") + name); });
    thing.property->set_select_callback([this, name](const math::Point2<int>& p) {
      log.push_back("select " + name + " " + std::to_string(p.x) + "," + std::to_string(p.y));
    });
    selector.add(thing.object, scale);
    things.push_back(thing);
    return thing;
  }

  // Whether the selector consumed the event.
  template <class Event>
  bool send(int x, int y, kite::Control* consumed_by = nullptr) {
    // The cursor is placed first because the event is built from the input. Processing runs only
    // if the catch phase returned true, and a non-null consumed_by marks the event as already
    // taken by another control.
    input.set_cursor({x, y});
    Event event(input);
    if (consumed_by) event.set_processed_by(consumed_by);
    return selector.catch_event(event).get() && selector.process_event(event).get();
  }
  // Goes straight to process_event, without the catch phase that send() runs first.
  bool move(int x, int y) {
    input.set_cursor({x, y});
    kite::PositionEvent event(input, {0, 0});
    return selector.process_event(event).get();
  }
  bool press(int x, int y) { return send<kite::SelectPressEvent>(x, y); }
  // Clears the log before updating, so the result holds only what this update delivered and
  // anything logged earlier is dropped.
  std::vector<std::string> update() {
    log.clear();
    selector.update(0.02f);
    return log;
  }

  kite::Input input;
  // Must stay declared before the selector, which is constructed from it; members are initialised
  // in declaration order.
  kite::Control root;
  ObjSelector selector{root};
  std::vector<Thing> things;
  std::vector<std::string> log;
};

TEST_F(ObjSelectorTest, TheRectangleIsTheScaledBoundsWithLeftAndTopEdgesInside) {
  struct Case {
    Rect bounds;
    float scale;
    int x, y;
    bool hit;
  };
  // Boxes are left, top, right, bottom and scale about their centre: 100 wide around x = 150
  // becomes 150 wide, from 75 to 225, with 75 inside and 225 outside. In the same way y runs from
  // 25 to 175. The box from -5 to 2 has an odd width and crosses zero, which pins the rounding: x
  // = -5 misses and x = -4 hits.
  const Case cases[] = {
      {{100, 50, 200, 150}, 1.5f, 75, 25, true},   {{100, 50, 200, 150}, 1.5f, 224, 174, true},
      {{100, 50, 200, 150}, 1.5f, 225, 100, false}, {{100, 50, 200, 150}, 1.5f, 100, 175, false},
      {{100, 50, 200, 150}, 1.5f, 74, 100, false},  {{-5, 0, 2, 10}, 1.0f, -4, 0, true},
      {{-5, 0, 2, 10}, 1.0f, -5, 0, false},         {{-5, 0, 2, 10}, 1.0f, 1, 9, true},
  };
  for (const Case& c : cases) {
    // A new selector for each case, so the object of an earlier case can't answer the press.
    ObjSelector fresh(root);
    const auto object = std::make_shared<logic::Obj>();
    const auto renderer = std::make_shared<BoxRenderer>(1000, c.bounds);
    add_obj_renderer_property(object, renderer);
    add_obj_selector_property(object);
    fresh.add(object, c.scale);
    // Needed even with no time passing, since an object can't be hit until an update has followed
    // its registration.
    fresh.update(0);
    input.set_cursor({c.x, c.y});
    kite::SelectPressEvent event(input);
    EXPECT_EQ(fresh.process_event(event).get(), c.hit) << c.x << "," << c.y << " scale " << c.scale;
  }
}

// The same press is sent twice. The first is refused and leaves nothing pending, so the second
// update delivers a single select.
TEST_F(ObjSelectorTest, ANewObjectCannotBeHitBeforeTheNextUpdate) {
  add("a", 1000, {0, 0, 10, 10});
  EXPECT_FALSE(press(5, 5));
  update();
  EXPECT_TRUE(press(5, 5));
  EXPECT_EQ(update(), (std::vector<std::string>{"select a 5,5"}));
}

// The high layer is registered first because the last registered wins within a layer; going by
// registration alone would pick "low" here.
TEST_F(ObjSelectorTest, TheHighestLayerWinsWhateverTheRegistrationOrder) {
  add("high", 9, {0, 0, 10, 10});
  add("low", 5, {0, 0, 10, 10});
  update();
  press(5, 5);
  EXPECT_EQ(update(), (std::vector<std::string>{"select high 5,5"}));
}

TEST_F(ObjSelectorTest, OnOneLayerTheObjectDrawnOnTopWins) {
  auto front = add("front", 1000, {0, 0, 10, 10});
  auto back = add("back", 1000, {0, 0, 10, 10});
  update();
  press(5, 5);
  EXPECT_EQ(update(), (std::vector<std::string>{"select back 5,5"})) << "without an order the last registered";
  // The scene draws by row: the customer registered later stands behind.
  front.renderer->row = 2;
  back.renderer->row = 1;
  // Answers whether a is drawn before b, so the object that comes last is on top. The casts hold
  // because this fixture registers only BoxRenderer objects.
  selector.set_draw_order([](const BasicRenderer& a, const BasicRenderer& b) {
    return static_cast<const BoxRenderer&>(a).row < static_cast<const BoxRenderer&>(b).row;
  });
  press(5, 5);
  EXPECT_EQ(update(), (std::vector<std::string>{"select front 5,5"}));
}

// The fixtures' triangle has a texture without a single opaque pixel.
TEST_F(ObjSelectorTest, ATransparentPixelLetsTheObjectBelowBePicked) {
  add("below", 1000, {0, 0, 200, 200});
  const auto clear_triangle = character_test::triangle();
  // Both triangles share a layer with "below" and are registered after it, so by rectangle alone
  // they would win.
  auto plain = add("triangle", 1000, {100, 100, 110, 120}, 1.0f, clear_triangle);
  auto mirrored = add("mirrored", 1000, {90, 100, 100, 120}, 1.0f, clear_triangle, true);
  plain.object->set_position(100, 80);
  mirrored.object->set_position(100, 80);
  update();
  // The points mirror each other about x = 100: 108 lies in the plain triangle's box and 92 in the
  // mirrored one's. Each press has to fall through to "below".
  for (const math::Point2<int> point : {math::Point2<int>{108, 102}, math::Point2<int>{92, 102}}) {
    press(point.x, point.y);
    EXPECT_EQ(update(), (std::vector<std::string>{"select below " + std::to_string(point.x) + "," +
                                                  std::to_string(point.y)}));
  }
}

TEST_F(ObjSelectorTest, PressesAreDeliveredOnceAtTheNextUpdateAndAMissCancelsThem) {
  add("a", 1000, {0, 0, 10, 10});
  add("b", 1000, {20, 0, 30, 10});
  update();
  EXPECT_TRUE(press(5, 5));
  // Only one press is kept, so this one replaces the press on "a" before it was delivered.
  EXPECT_TRUE(press(25, 5));
  EXPECT_EQ(update(), (std::vector<std::string>{"select b 25,5"}));
  EXPECT_TRUE(update().empty());
  press(5, 5);
  EXPECT_FALSE(press(50, 50)) << "a miss is left to other controls";
  EXPECT_TRUE(update().empty());
  press(5, 5);
  // Drops the last owners of the object between press and update. The selector must not keep it
  // alive or call its callback.
  things[0].object.reset();
  things.erase(things.begin());
  EXPECT_TRUE(update().empty()) << "the pressed object went";
}

// A control over the object (an order balloon, a panel) takes the pointer: the
// object is left, and a press on that control is not the object's.
TEST_F(ObjSelectorTest, EventsTakenByAControlAboveLeaveTheObjectAndSelectNothing) {
  add("a", 1000, {0, 0, 10, 10});
  update();
  move(5, 5);
  EXPECT_EQ(update(), (std::vector<std::string>{"enter a"}));
  // The pointer is still inside the box of "a", so the leave that follows comes from the event
  // being taken, not from the position.
  input.set_cursor({6, 6});
  kite::PositionEvent over_a_control(input, {0, 0});
  over_a_control.set_processed_by(&root);
  EXPECT_FALSE(selector.process_event(over_a_control).get());
  EXPECT_EQ(update(), (std::vector<std::string>{"leave a"}));
  press(5, 5);
  // Unlike a plain miss, a press taken by another control doesn't cancel the one still waiting:
  // "a" is selected at the next update.
  EXPECT_FALSE(send<kite::SelectPressEvent>(50, 50, &root));
  EXPECT_EQ(update(), (std::vector<std::string>{"select a 5,5"}));
  move(5, 5);
  EXPECT_EQ(update(), (std::vector<std::string>{"enter a"}));
}

TEST_F(ObjSelectorTest, HoverMovesWithOneLeaveAndOneEnterAndResetEntersAgain) {
  add("a", 1000, {0, 0, 10, 10});
  add("b", 1000, {20, 0, 30, 10});
  update();
  move(5, 5);
  EXPECT_EQ(update(), (std::vector<std::string>{"enter a"}));
  move(25, 5);
  EXPECT_EQ(update(), (std::vector<std::string>{"leave a", "enter b"}));
  // Forgets the hovered object without a leave, so with the pointer still at (25, 5) the next
  // update enters "b" a second time.
  selector.reset_hover();
  EXPECT_EQ(update(), (std::vector<std::string>{"enter b"}));
  move(50, 50);
  EXPECT_EQ(update(), (std::vector<std::string>{"leave b"}));
}

// Objects walk under a pointer that rests: the hover follows them.
TEST_F(ObjSelectorTest, AnObjectWalkingOutFromUnderAStillPointerIsLeftAndOneWalkingUnderItEntered) {
  Thing walker = add("walker", 1000, {0, 0, 10, 10});
  update();
  move(5, 5);
  ASSERT_EQ(update(), (std::vector<std::string>{"enter walker"}));
  // Only the box moves, to x from 8 to 18, and no event is sent. The update itself has to pick
  // again at the resting pointer, x = 5.
  walker.renderer->box = {8, 0, 18, 10};
  EXPECT_EQ(update(), (std::vector<std::string>{"leave walker"}));
  walker.renderer->box = {0, 0, 10, 10};
  EXPECT_EQ(update(), (std::vector<std::string>{"enter walker"}));
  kite::PositionEvent onto_a_control(input, {0, 0});
  onto_a_control.set_processed_by(&root);
  // The cursor still rests inside the box, but this taken event stops later updates from picking
  // there.
  selector.process_event(onto_a_control);
  EXPECT_EQ(update(), (std::vector<std::string>{"leave walker"}));
  EXPECT_TRUE(update().empty()) << "over a control the pointer picks nothing, however still it rests";
}

TEST_F(ObjSelectorTest, UnselectableObjectsAndObjectsWithoutPropertyAreNeverPicked) {
  auto hidden = add("hidden", 1000, {0, 0, 10, 10});
  hidden.property->deselect();
  auto bare = std::make_shared<logic::Obj>();
  auto renderer = std::make_shared<BoxRenderer>(2000, Rect{0, 0, 10, 10});
  add_obj_renderer_property(bare, renderer);
  // Has a renderer on the higher layer but no selector property, so it must be passed over without
  // trouble.
  selector.add(bare);
  update();
  EXPECT_FALSE(press(5, 5));
  EXPECT_FALSE(move(5, 5));
  EXPECT_TRUE(update().empty());
}

}  // namespace
}  // namespace corva::tidewell::gui
