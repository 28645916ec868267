// The developer's overlay: its letter keys, the order it draws in, the
// cursor it follows and what each overlay shows on a small grid.
#include "gui/controls/DebugControl.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/gui/skin_settings.hpp"
#include "corva/kite/screens/events.hpp"
#include "engine/Font.hpp"
#include "engine/Graphics.hpp"
#include "engine/MemoryImage.hpp"
#include "engine/ResourceManager.hpp"
#include "gui/characters/ObstaclesMap.hpp"
#include "gui/characters/PositionsMap.hpp"
#include "gui/characters/PositionsNavigator.hpp"
#include "gui/characters/SubjectTrajectoryControllerBase.hpp"
#include "gui/controllers/SubjectCommonProperty.hpp"
#include "gui/renderers/BasicRenderer.hpp"
#include "gui/renderers/RendererManager.hpp"
#include "logic/Building.hpp"
#include "logic/BuildingKind.hpp"
#include "logic/Game.hpp"
#include "logic/Item.hpp"
#include "logic/ItemSystem.hpp"
#include "logic/Seller.hpp"
#include "session/sample_session.hpp"

namespace corva::tidewell::gui {
namespace {

namespace kite = corva::kite;
using Pixel = math::Point2<int>;

// With cells of 10 pixels the 200-pixel frame holds 20 columns and 20 rows, so pixel (35, 45) lies
// in cell (3, 4).
constexpr int side = 200;
constexpr int cell = 10;

// What the overlay wrote, where and in which colour; each string is also
// painted as an opaque bar of its colour, 6 pixels a character and 10 high,
// standing on its baseline.
struct Written {
  std::wstring text;
  int x, y;
  std::uint32_t argb;
};

// The log lets a test check text, place and colour, while the bar leaves pixels for the checks of
// drawing order and of blank frames. The log is held by reference, so it must outlive the font and
// its duplicates.
class BarFont : public Kite::Font {
 public:
  explicit BarFont(std::vector<Written>& log) : log_(log) { mHeight = mAscent = 10; }
  // A duplicate shares the log, so text drawn through a copy of the font still reaches the test.
  Kite::Font* Duplicate() override { return new BarFont(log_); }
  void DrawString(Kite::Graphics* g, int x, int y, const std::wstring& text, const Kite::Color& color,
                  const Kite::Rect&) override {
    log_.push_back({text, x, y, color.ToARGB()});
    // Since y is the baseline, the bar begins mHeight above it: one character at (40, 50) covers x
    // from 40 to 46 and y from 40 to 50.
    g->FillRect(x, y - mHeight, 6 * static_cast<int>(text.size()), mHeight);
  }

 private:
  std::vector<Written>& log_;
};

// The common skin with the one font the overlay asks for.
class DebugFontSkin {
 public:
  explicit DebugFontSkin(std::vector<Written>& log)
      : resources_(nullptr), document_path_(kite::common_properties_path()) {
    auto record = std::make_unique<Kite::ResourceManager::FontRes>();
    record->mId = "debug-font";
    record->mFont = new BarFont(log);
    resources_.mFontMap["debug-font"] = std::move(record);
    // The path is state shared by the whole process; the initialiser list has already saved the
    // earlier value, which the destructor puts back for the tests that follow.
    kite::set_common_properties_path("");
    kite::create_properties_skin(&resources_);
  }
  // The skin goes first, while resources_, from which it was created, still exists: members are
  // destroyed only after this body.
  ~DebugFontSkin() {
    kite::destroy_properties_skin();
    kite::set_common_properties_path(document_path_);
  }

 private:
  Kite::ResourceManager resources_;
  std::string document_path_;
};

// Supplies a sort point and paints nothing, so a pixel found in the frame can only come from the
// overlay.
class PointRenderer : public BasicRenderer {
 public:
  explicit PointRenderer(Pixel point) : BasicRenderer(scene_layer), point_(point) {}
  bool is_finished() const override { return false; }
  void draw(Kite::Graphics&) override {}
  void draw_under(Kite::Graphics&) override {}
  void update(float) override {}
  bool visible_when_paused() const override { return true; }
  Pixel sort_point() const override { return point_; }

 private:
  Pixel point_;
};

// Walks nowhere; its queue is the test's.
class QueuedTargets : public SubjectTrajectoryControllerBase {
 public:
  std::weak_ptr<logic::Subject> subject() const override { return {}; }
  void move_to(const Point&, bool, ArrivalCallback) override {}
  void move_to(const Point&, ArrivalCallback) override {}
  int targets_count() const override { return static_cast<int>(queue.size()); }
  // The checked at() throws on an index outside the queue, so an overlay reading past
  // targets_count() fails the test at once.
  Point target(int index) const override { return queue.at(static_cast<std::size_t>(index)); }
  bool targets_empty() const override { return queue.empty(); }
  void update(float) override {}
  bool is_stopped() const override { return queue.empty(); }
  bool is_moving() const override { return false; }
  int direction() const override { return -1; }
  math::Point2<float> position() const override { return {0, 0}; }
  // Public so that a test can fill it after handing the controller over; the count and the empty
  // and stopped answers follow it directly.
  std::vector<Point> queue;
};

// The drawing tests count on the new picture starting with all pixels zero, since zero is what
// painted() takes for blank.
std::shared_ptr<Kite::MemoryImage> picture(int width, int height) {
  auto image = std::make_shared<Kite::MemoryImage>();
  image->Create(width, height);
  return image;
}

class DebugControlTest : public ::testing::Test {
 protected:
  // The map gets its grid here but is not passed to the control: each test calls set_obstacles_map
  // itself, which leaves the case without a grid open to testing.
  DebugControlTest() {
    sample.log_in("ann");
    obstacles.create(picture(side, side), cell, cell);
  }

  // Whether the overlay, which catches every key and cursor move wherever
  // the cursor is, consumed the event.
  bool press(int key) {
    kite::KeyPressEvent event(input, key, false);
    // EXPECT is used because ASSERT needs a function returning void; a key that is not caught is
    // reported and still processed.
    EXPECT_TRUE(control.catch_event(event).get());
    return control.process_event(event).get();
  }
  bool move(int x, int y) {
    // The event itself carries only (0, 0). The position under test is the one held by input, so
    // it has to be set before the event is processed.
    input.set_cursor({x, y});
    kite::PositionEvent event(input, {0, 0});
    EXPECT_TRUE(control.catch_event(event).get());
    return control.process_event(event).get();
  }
  // Each frame starts on a new canvas, so pixels do not carry over from an earlier one. The
  // written log does: a test comparing the text of two frames empties it in between.
  void draw() {
    canvas = picture(side, side);
    Kite::Graphics g(canvas.get());
    control.on_draw(g);
  }
  // Rows follow each other, side pixels apiece, so (35, 45) is index 45 * 200 + 35 = 9035. Both
  // coordinates must lie from 0 to side - 1, and draw() must have run before.
  std::uint32_t pixel(int x, int y) { return canvas->GetBits()[y * side + x]; }
  // The pixels of the frame that are not blank.
  int painted() {
    int count = 0;
    // The comparison adds 1 or 0. Any bit set is enough, so half-transparent pixels count as well.
    for (int i = 0; i < side * side; ++i) count += canvas->GetBits()[i] != 0;
    return count;
  }
  std::shared_ptr<logic::Building> building(logic::BuildingKind kind, const std::string& name, float x, float y) {
    auto made = std::make_shared<logic::Building>(kind, name, 0);
    made->set_position(x, y);
    return made;
  }

  // The order of these members matters: skin refers to written, and control is built from root,
  // game and the session, so those come before their users and are destroyed after them.
  session_test::SampleSession sample;
  std::vector<Written> written;
  DebugFontSkin skin{written};
  logic::Game game;
  ObstaclesMap obstacles{side, side};
  kite::Input input;
  kite::Control root;
  DebugControl control{root, game, sample.session, side, side};
  std::shared_ptr<Kite::MemoryImage> canvas;
};

// Alpha is the top byte, followed by red, green and blue. Logged text colours and canvas pixels
// share this layout, so the same constants serve both.
constexpr std::uint32_t red = 0xFFFF0000u;
constexpr std::uint32_t black = 0xFF000000u;

TEST_F(DebugControlTest, ALetterOfTheTableSwitchesItsOverlayAndIsConsumedOtherKeysAreNot) {
  control.set_obstacles_map(obstacles);
  obstacles.set_blocked(3, 4);
  EXPECT_TRUE(press('O'));
  draw();
  EXPECT_NE(pixel(35, 45), 0u);
  // Exactly the 100 pixels of one cell: no other cell and no grid line may be painted.
  EXPECT_EQ(painted(), cell * cell);
  // The same letter switches the overlay off again, and that press is consumed too.
  EXPECT_TRUE(press('O'));
  draw();
  EXPECT_EQ(painted(), 0);

  EXPECT_FALSE(press('X'));
  EXPECT_FALSE(press('o')) << "letters come as their capitals' key codes";
  // A key release is caught like a press but passed on, while a mouse press is not even caught.
  kite::KeyReleaseEvent release(input, 'O');
  EXPECT_TRUE(control.catch_event(release).get());
  EXPECT_FALSE(control.process_event(release).get());
  kite::SelectPressEvent click(input);
  EXPECT_FALSE(control.catch_event(click).get());
}

TEST_F(DebugControlTest, OverlaysAreDrawnInTheOrderOfTheirKeysWhateverOrderTheyWereSwitchedOnIn) {
  control.set_obstacles_map(obstacles);
  // The help's first line is the bar of "A" from (40, 40) to (46, 50).
  obstacles.set_blocked(4, 4);
  // The help is switched on last, so if the order of the presses decided, it would cover the
  // obstacle.
  press('O');
  press('L');
  draw();
  // Pixel (42, 45) lies both in the bar of "A" and in the blocked cell (4, 4), which begins at
  // (40, 40).
  const std::uint32_t overlap = pixel(42, 45);
  EXPECT_LT((overlap >> 16) & 0xFF, 200u) << "the obstacle's green lies over the help's red";
  EXPECT_GT((overlap >> 8) & 0xFF, 100u);

  // Each line is written as two strings, the letter and its description, so 24 entries make twelve
  // lines. Baselines run from 50 in steps of 10, which puts the twelfth at 50 + 11 * 10 = 160.
  ASSERT_EQ(written.size(), 24u);
  EXPECT_EQ(written[0].text, L"A");
  EXPECT_EQ(written[1].text, L" - Draw aquapark navigation positions");
  EXPECT_EQ(written[1].x, 65);
  EXPECT_EQ(written[1].y, 50);
  EXPECT_EQ(written[1].argb, red);
  EXPECT_EQ(written[2].y, 60) << "a line further by the font's height";
  EXPECT_EQ(written[23].text, L" - Draw seller way");
  EXPECT_EQ(written[23].y, 160);
}

TEST_F(DebugControlTest, TheCursorIsFollowedWhileEveryOverlayIsOffAndLeftToOthers) {
  control.set_obstacles_map(obstacles);
  obstacles.set_blocked(17, 3);
  // No overlay is on yet, but this position must be remembered, because no further move comes
  // before the frame that shows it.
  EXPECT_FALSE(move(174, 35));
  press('E');
  draw();
  ASSERT_EQ(written.size(), 2u);
  EXPECT_EQ(written[0].text, L"174, 35");
  EXPECT_EQ(written[0].x, 100);
  EXPECT_EQ(written[0].y, 150);
  // The cell is the position divided by the cell size without the remainder: 174 / 10 gives 17 and
  // 35 / 10 gives 3, the cell blocked above.
  EXPECT_EQ(written[1].text, L"17, 3");
  EXPECT_EQ(written[1].y, 180);
  EXPECT_EQ(written[1].argb, red) << "the cell is an obstacle";

  // Without this the indexes below would still read the strings of the first frame.
  written.clear();
  move(5, 5);
  draw();
  ASSERT_EQ(written.size(), 2u);
  EXPECT_EQ(written[1].text, L"0, 0");
  EXPECT_EQ(written[1].argb, black);
}

TEST_F(DebugControlTest, OverlaysWhoseInputIsMissingDrawNothing) {
  const auto seller = std::make_shared<logic::Seller>();
  game.set_seller(seller);
  // L is left out of the letters because the help needs no input and would draw. The seller is set
  // but has no trajectory controller, so W has no way to show.
  for (const char key : std::string("ABCEGOPQSVW")) press(key);
  draw();
  EXPECT_EQ(painted(), 0);
  EXPECT_TRUE(written.empty());

  // With the grid, and those that need only the grid switched off again:
  // still nothing of what needs more, nor of walk ways without pictures.
  PositionsMap walk_way;
  control.set_customers_walk_way(walk_way);
  control.set_shark_walk_way(walk_way);
  control.set_obstacles_map(obstacles);
  // These three were switched on by the loop, so a second press turns them off. The other eight
  // stay on and now have a grid.
  press('E');
  press('G');
  press('O');
  draw();
  EXPECT_EQ(painted(), 0);
}

TEST_F(DebugControlTest, TheGridOfAMapWithoutCellsIsNotDrawn) {
  // Once it took a step of zero pixels for ever.
  const ObstaclesMap empty(side, side);
  // This map has a size, but create() was never called on it, so it has no cells to step by.
  control.set_obstacles_map(empty);
  press('G');
  draw();
  EXPECT_EQ(painted(), 0);

  // G stays on while the map is exchanged. Lines then run along the cell borders, at x = 0 and y =
  // 10 for the two pixels checked, while (5, 5) is inside a cell and stays blank.
  control.set_obstacles_map(obstacles);
  draw();
  EXPECT_NE(pixel(0, 7), 0u);
  EXPECT_NE(pixel(7, 10), 0u);
  EXPECT_EQ(pixel(5, 5), 0u);
}

TEST_F(DebugControlTest, PlacesOfTheBeachAreMarkedByTheirCells) {
  PositionsNavigator navigator(sample.session, session_test::cove);
  navigator.load();
  control.set_obstacles_map(obstacles);
  control.set_positions_navigator(navigator);
  RendererManager renderers;
  // The point (15, 25) falls into cell (1, 2), whose first pixel is (10, 20).
  renderers.add_renderer(std::make_shared<PointRenderer>(Pixel(15, 25)));
  renderers.add_renderer(std::make_shared<PointRenderer>(Pixel(INT_MAX, INT_MAX)));
  control.set_renderer_manager(renderers);

  press('B');
  draw();
  EXPECT_NE(pixel(10, 20), 0u);
  EXPECT_EQ(painted(), cell * cell) << "a renderer without a base point has no cell";
  // Switched off again so that the count for the next overlay holds only its own cells.
  press('B');

  // The changing booth's two parking places (-30; 60) and (30; 60) and its
  // goodbye place, from its position (100; 50).
  auto booth = building(logic::building_cloakroom, "changing-booth", 100, 50);
  game.set_buildings(&booth, 1);
  press('C');
  draw();
  // Each place is the building's position plus its offset: 100 - 30 = 70 and 100 + 30 = 130
  // across, 50 + 60 = 110 down. The goodbye place is the third cell of the count.
  EXPECT_EQ(pixel(70, 110), 0xFF0000FFu);
  EXPECT_EQ(pixel(130, 110), 0xFF0000FFu);
  EXPECT_EQ(painted(), 3 * cell * cell);
  press('C');
}

TEST_F(DebugControlTest, TheAquaparksRideEndsAreMarkedAsTheBeachPlacesThem) {
  // The bay's slide tower: finish_offset (-70; 95), finish_move (-110; 130).
  sample.session.set_current_beach(session_test::bay);
  control.set_obstacles_map(obstacles);
  auto slide = building(logic::building_aquapark, "slide-tower", 150, 50);
  game.set_buildings(&slide, 1);
  press('A');
  draw();
  // The offset gives (150 - 70, 50 + 95) = (80, 145) and the move (150 - 110, 50 + 130) = (40,
  // 180). The pixels checked lie inside the cells of these two points.
  EXPECT_EQ(pixel(85, 145), red);
  EXPECT_EQ(pixel(45, 185), red);
  EXPECT_EQ(painted(), 2 * cell * cell);
}

TEST_F(DebugControlTest, SpecialActionStartsAreReadWithoutBeingAdded) {
  // The cove starts diving at (900; 200), off this small grid, and places no
  // aquapark: its start is the origin.
  PositionsNavigator navigator(sample.session, session_test::cove);
  navigator.load();
  control.set_obstacles_map(obstacles);
  control.set_positions_navigator(navigator);
  auto hut = building(logic::building_bathing, "dive-hut", 0, 0);
  // An item whose action has no start on this beach: the lookup yields (0, 0), so cell (0, 0) is
  // the one marked.
  hut->items().add(std::make_shared<logic::Item>("aquapark"));
  game.set_buildings(&hut, 1);
  press('P');
  draw();
  EXPECT_EQ(pixel(5, 5), red);
  EXPECT_EQ(painted(), cell * cell);
  // Asking again after the frame must still give the origin.
  EXPECT_EQ(navigator.special_action_start_position("aquapark"), Pixel(0, 0));
}

TEST_F(DebugControlTest, TheSellersWayIsDrawnLegByLegFromCellCentreToCellCentre) {
  control.set_obstacles_map(obstacles);
  const auto seller = std::make_shared<logic::Seller>();
  seller->set_position(15.0f, 15.0f);
  game.set_seller(seller);
  const auto targets = std::make_shared<QueuedTargets>();
  add_subject_common_property(seller)->set_trajectory_controller(targets);
  // The seller stands in cell (1, 1) and the targets fall into cells (5, 1) and (5, 4). The way
  // therefore runs through the centres (15, 15), (55, 15) and (55, 45), not through the points as
  // given.
  targets->queue = {{55, 12}, {58, 48}};
  // Walls that leave each leg one shortest way: along row 1, then down
  // column 5.
  for (int column = 0; column < 5; ++column) {
    obstacles.set_blocked(column, 0);
    obstacles.set_blocked(column, 2);
  }
  for (const Pixel wall : {Pixel(4, 3), Pixel(6, 2), Pixel(6, 3)}) obstacles.set_blocked(wall.x, wall.y);
  press('W');
  draw();
  EXPECT_EQ(pixel(35, 15), red) << "the first leg along the row";
  EXPECT_EQ(pixel(55, 35), 0xFF00FF00u) << "the second down the column";
  // One pixel beside each leg is blank, which pins the lines to the cell centres.
  EXPECT_EQ(pixel(35, 16), 0u);
  EXPECT_EQ(pixel(56, 35), 0u);
}

TEST_F(DebugControlTest, AWalkWayIsItsPictureMovedBackByItsOffset) {
  // Only in tuning mode does a walk way keep its picture.
  session_test::configure("debug/@tunning_mode_enabled", true);
  // A destructor restores the configuration on every way out of the test, so tuning mode does not
  // leak into later tests.
  struct Reset {
    ~Reset() { session_test::reset_configuration(); }
  } reset;
  auto path = picture(20, 20);
  // The only pixel set is (7, 5). Taking away the offset (-30, -40) moves it to (7 + 30, 5 + 40) =
  // (37, 45).
  path->GetBits()[5 * 20 + 7] = 0xFF123456u;
  path->NoteBitsChanged();
  PositionsMap shark_way;
  shark_way.create(path);
  shark_way.set_offset({-30, -40});
  control.set_shark_walk_way(shark_way);
  press('V');
  draw();
  // Blending an opaque picture may round each channel down by one.
  const std::uint32_t drawn = pixel(37, 45);
  // Channels are compared one by one, because a rounding step of one in red would differ by
  // 0x10000 in the whole value.
  for (const int shift : {0, 8, 16, 24})
    EXPECT_NEAR(static_cast<int>((drawn >> shift) & 0xFF), static_cast<int>((0xFF123456u >> shift) & 0xFF), 1);
  EXPECT_EQ(painted(), 1);
}

}  // namespace
}  // namespace corva::tidewell::gui
