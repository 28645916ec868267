/*
 * Checks in what order a RendererManager updates and draws its renderers, and what happens when
 * that list changes during a pass. The test renderers append their name and the step called to one
 * shared list of strings, so a whole pass is compared as a sequence. The fixture's draw() and
 * update() empty that list, run one pass and hand back a copy, so entries of an earlier pass never
 * leak into a later check. Hooks on the renderers let a test finish, add or clear renderers, or
 * change the drawing state, from inside the pass itself.
 */
#include "gui/renderers/RendererManager.hpp"

#include <gtest/gtest.h>

#include <functional>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Color.hpp"
#include "engine/Graphics.hpp"
#include "gui/renderers/BasicRenderer.hpp"

namespace corva::tidewell::gui {
namespace {

using Calls = std::vector<std::string>;

class RecordingRenderer : public BasicRenderer {
 public:
  // The list is held by reference and not owned, so it must outlive the renderer.
  RecordingRenderer(std::string name, int layer, Calls& calls, bool visible_when_paused = true)
      : BasicRenderer(layer), name_(std::move(name)), calls_(calls), visible_when_paused_(visible_when_paused) {}

  bool is_finished() const override { return finished; }
  // The entry is recorded before the hook runs, so the call shows up whatever the hook then does
  // to the manager.
  void draw(Kite::Graphics& g) override {
    calls_.push_back(name_ + ".draw");
    if (on_draw) on_draw(g);
  }
  void draw_under(Kite::Graphics&) override { calls_.push_back(name_ + ".under"); }
  void update(float) override {
    calls_.push_back(name_ + ".update");
    if (on_update) on_update();
  }
  bool visible_when_paused() const override { return visible_when_paused_; }

  bool finished = false;
  std::function<void()> on_update;
  std::function<void(Kite::Graphics&)> on_draw;
  int row = 0;

 private:
  std::string name_;
  Calls& calls_;
  bool visible_when_paused_;
};

class RendererManagerTest : public ::testing::Test {
 protected:
  std::shared_ptr<RecordingRenderer> add(const std::string& name, int layer, bool visible_when_paused = true) {
    auto renderer = std::make_shared<RecordingRenderer>(name, layer, calls, visible_when_paused);
    manager.add_renderer(renderer);
    return renderer;
  }
  Calls draw() {
    calls.clear();
    manager.draw(graphics);
    return calls;
  }
  Calls update() {
    calls.clear();
    manager.update(0.1f);
    return calls;
  }

  // Declared before the manager, so it is destroyed after it and renderers still held there never
  // refer to a dead list.
  Calls calls;
  RendererManager manager;
  Kite::Graphics graphics{nullptr};
};

TEST_F(RendererManagerTest, RunsOfALayerDrawEveryUnderPartFirstButSceneObjectsDrawWhole) {
  struct Case {
    int layer;
    Calls expected;
  };
  // Layers 10000 and 7 draw the under parts of both renderers before either main part, while at
  // 1000, the scene layer, each object finishes before the next begins, so a later object's under
  // part can cover an earlier object.
  const Case cases[] = {
      {10000, {"a.under", "b.under", "a.draw", "b.draw"}},
      {1000, {"a.under", "a.draw", "b.under", "b.draw"}},
      {7, {"a.under", "b.under", "a.draw", "b.draw"}},
  };
  for (const Case& c : cases) {
    manager.clear();
    add("a", c.layer);
    add("b", c.layer);
    EXPECT_EQ(draw(), c.expected) << "layer " << c.layer;
  }
}

// Drawing follows the layers 5, 1000, 10000, while updating keeps the order of addition. Layer -1
// is updated but gets no draw call.
TEST_F(RendererManagerTest, LowerLayersAreDrawnFirstAndUnmanagedOnesOnlyUpdated) {
  add("overlay", 10000);
  add("hidden", -1);
  add("scene", 1000);
  add("low", 5);
  EXPECT_EQ(draw(), (Calls{"low.under", "low.draw", "scene.under", "scene.draw", "overlay.under", "overlay.draw"}));
  EXPECT_EQ(update(), (Calls{"overlay.update", "hidden.update", "scene.update", "low.update"}));
}

// The expected order fits scene objects counting up from 1000: s1 at 1000, s2 at 1001, s3 at 1002.
// So x at 1001 shares a run with s2, and comes first in it because it was added earlier.
TEST_F(RendererManagerTest, ALayerJustAboveTheSceneJoinsTheRunOfTheMatchingSceneObject) {
  add("s1", 1000);
  add("x", 1001);
  add("s2", 1000);
  add("s3", 1000);
  EXPECT_EQ(draw(), (Calls{"s1.under", "s1.draw", "x.under", "s2.under", "x.draw", "s2.draw", "s3.under", "s3.draw"}));
}

TEST_F(RendererManagerTest, FinishedRenderersAreNeitherUpdatedNorDrawnAndLeaveAtTheNextPass) {
  auto a = add("a", 1000);
  add("b", 1000);
  // The renderer finishes in the middle of an update, so the draw that follows must already skip
  // it, and by the end of that draw the count is down to 1.
  a->on_update = [&] { a->finished = true; };
  update();
  EXPECT_EQ(draw(), (Calls{"b.under", "b.draw"}));
  EXPECT_EQ(manager.count(), 1u);
  EXPECT_EQ(update(), (Calls{"b.update"}));
}

// Pauses do not nest: two calls to pause() are undone by one resume(). While paused nothing is
// updated and the effect is not drawn, but it stays in the list, so the count remains 2.
TEST_F(RendererManagerTest, PauseHidesTransientRenderersUntilOneResume) {
  add("building", 1000, true);
  add("effect", 10000, false);
  manager.pause();
  manager.pause();
  EXPECT_TRUE(update().empty());
  EXPECT_EQ(draw(), (Calls{"building.under", "building.draw"}));
  EXPECT_EQ(manager.count(), 2u);
  manager.resume();
  EXPECT_EQ(update(), (Calls{"building.update", "effect.update"}));
  EXPECT_EQ(draw().size(), 4u);
}

TEST_F(RendererManagerTest, TheSameRendererAddedTwiceIsUpdatedAndDrawnTwice) {
  auto a = std::make_shared<RecordingRenderer>("a", 1000, calls);
  manager.add_renderer(a);
  manager.add_renderer(a);
  EXPECT_EQ(update(), (Calls{"a.update", "a.update"}));
  EXPECT_EQ(draw(), (Calls{"a.under", "a.draw", "a.under", "a.draw"}));
}

TEST_F(RendererManagerTest, RendererByIndexAndItsErrors) {
  auto first = add("a", 1000);
  add("b", 10000);
  EXPECT_EQ(manager.renderer(0), first);
  try {
    // With two renderers the valid indexes are 0 and 1, so 2 is the first one out of range.
    manager.renderer(2);
    FAIL() << "no error";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("Attempt to take non-existent renderer"), std::string::npos);
  }
  EXPECT_ANY_THROW(manager.add_renderer(nullptr));
}

TEST_F(RendererManagerTest, ThePassRestoresTheDrawingStateItsRenderersChanged) {
  const auto before = graphics.GetColor();
  EXPECT_TRUE(draw().empty());
  auto painter = add("painter", 1000);
  painter->on_draw = [](Kite::Graphics& g) { g.SetColor(Kite::Color(1, 2, 3, 4)); };
  draw();
  EXPECT_EQ(graphics.GetColor(), before);
}

// A renderer that creates another from its update (the shark's arrival
// creating its views) used to invalidate the walk over the list.
TEST_F(RendererManagerTest, RenderersAddedDuringTheWalkJoinAfterIt) {
  auto a = add("a", 1000);
  a->on_update = [&] {
    // A hundred additions are enough to make a growing vector move its elements while the walk is
    // under way. The new renderers get no update in this pass. The hook then removes itself, so
    // the next pass runs exactly 1 + 100 updates.
    for (int i = 0; i < 100; ++i) add("new" + std::to_string(i), 1000);
    a->on_update = nullptr;
  };
  EXPECT_EQ(update(), (Calls{"a.update"}));
  EXPECT_EQ(manager.count(), 101u);
  EXPECT_EQ(update().size(), 101u);
}

TEST_F(RendererManagerTest, ClearDuringTheWalkKeepsTheWalkAndLaterAdditions) {
  auto a = add("a", 1000);
  add("b", 1000);
  // The clear comes while b is still waiting for its turn. The running pass updates b all the
  // same, and afterwards the list holds just the renderer added after the clear.
  a->on_update = [&] {
    manager.clear();
    add("after", 1000);
  };
  EXPECT_EQ(update(), (Calls{"a.update", "b.update"}));
  ASSERT_EQ(manager.count(), 1u);
  a->on_update = nullptr;
  EXPECT_EQ(draw(), (Calls{"after.under", "after.draw"}));
}

TEST_F(RendererManagerTest, DrawOrderSortsSceneObjectsOnlyAndKeepsTiesInAdditionOrder) {
  auto back = add("back", 1000);
  auto overlay = add("overlay", 10000);
  auto front = add("front", 1000);
  auto tie = add("tie", 1000);
  back->row = 5;
  front->row = 1;
  tie->row = 1;
  // The cast is valid because every renderer in this test is a RecordingRenderer. Rows 1, 1, 5
  // give front, tie, back, with front before tie as it was added first. The overlay's row is 0 and
  // would sort first, yet it stays last because its layer decides.
  manager.set_draw_order([](const BasicRenderer& a, const BasicRenderer& b) {
    return static_cast<const RecordingRenderer&>(a).row < static_cast<const RecordingRenderer&>(b).row;
  });
  EXPECT_EQ(draw(), (Calls{"front.under", "front.draw", "tie.under", "tie.draw", "back.under", "back.draw",
                           "overlay.under", "overlay.draw"}));
  manager.set_draw_order(nullptr);
  EXPECT_EQ(draw().front(), "back.under");
}

TEST_F(RendererManagerTest, ALayerChangeTakesEffectAtTheNextPass) {
  auto lifted = add("lifted", 1000);
  add("overlay", 10000);
  add("scene", 1000);
  lifted->set_layer(20000);
  EXPECT_EQ(draw(), (Calls{"scene.under", "scene.draw", "overlay.under", "overlay.draw", "lifted.under", "lifted.draw"}));
  // Back on the scene layer it is drawn first again, so the earlier pass did not cost it its place
  // in the order of addition.
  lifted->set_layer(1000);
  EXPECT_EQ(draw().front(), "lifted.under");
}

TEST(BasicRendererTest, DefaultsMeanNoSortPointAndNoArea) {
  Calls calls;
  RecordingRenderer r("r", 1000, calls);
  // 2147483647 is the largest 32-bit int, used here in both coordinates to say that there is no
  // sort point.
  EXPECT_EQ(r.sort_point(), (math::Point2<int>{2147483647, 2147483647}));
  const auto b = r.bounds();
  EXPECT_EQ(b.left + b.top + b.right + b.bottom, 0);
}

}  // namespace
}  // namespace corva::tidewell::gui
