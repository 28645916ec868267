// The recycle bin standing in the scene: where it stands and sorts, the
// picture of each button state drawn once and kept, the throw-in animation
// shown in place of the button, its click, and its skin's live edits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "../characters/loader_fixture.hpp"
#include "corva/kite/KitePropertyManager.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/properties/Properties.hpp"
#include "corva/kite/properties/Property.hpp"
#include "corva/kite/screens/Input.hpp"
#include "corva/kite/screens/events.hpp"
#include "engine/Graphics.hpp"
#include "engine/MemoryImage.hpp"
#include "engine/engine_test_support.hpp"
#include "gamedata/gamedata_test_support.hpp"
#include "gui/controls/RecycleBinControl.hpp"

namespace corva::tidewell::gui {
namespace {

constexpr const char* bin_path = "root/game/recycle-bin/cove";

std::string bin_node(const std::string& name, const std::string& play_time) {
  return "<" + name + " path=\"throw.png\"" + play_time +
         " dimensions=\"64; 80\" base=\"10; 40\" animation_offset=\"4; -8\" position=\"300; 200\">"
         "<button><normal path=\"normal.png\"/><active path=\"active.png\"/><selected path=\"selected.png\"/>"
         "<sound-path path=\"Sounds/bin-%state%\"/></button></" +
         name + ">";
}

const std::string bin_skin = "<game><recycle-bin>" + bin_node("cove", " play_time=\"0.5\"") +
                             bin_node("no-play-time", "") + "</recycle-bin></game>";

constexpr std::uint32_t normal_colour = 0xFFFF0000u;
constexpr std::uint32_t active_colour = 0xFF00FF00u;
constexpr std::uint32_t selected_colour = 0xFF0000FFu;
constexpr std::uint32_t animation_colour = 0xFFFFFF00u;

// The engine's blits may lose a step of a channel.
bool looks_like(std::uint32_t drawn, std::uint32_t colour) {
  for (const int shift : {0, 8, 16, 24}) {
    const int a = static_cast<int>((drawn >> shift) & 0xFFu);
    const int b = static_cast<int>((colour >> shift) & 0xFFu);
    if (a < b - 2 || a > b + 2) return false;
  }
  return true;
}

// Counts the in-memory images made while it lives.
class CountingApp : public loader_test::PictureApp {
 public:
  void AddMemoryImage(Kite::MemoryImage* image) override {
    ++made;
    PictureApp::AddMemoryImage(image);
  }
  int made = 0;
};

class RecycleBinControlTest : public ::testing::Test {
 protected:
  RecycleBinControlTest() {
    registry.get().load(kite::common_property_manager_id, folder.path() + "/skin-properties.xml");
    scene.set_dimensions({800, 600});
  }

  // Each picture of the skin in a colour of its own (the application's
  // pictures are 2 x 2; the skin keeps them, so the bin draws these).
  void paint(const std::string& path, std::uint32_t colour) {
    const auto image = kite::properties_skin()->get_image(path);
    std::fill_n(image->GetBits(), image->GetWidth() * image->GetHeight(), colour);
    image->NoteBitsChanged();
  }

  void paint_pictures() {
    paint("data/normal.png", normal_colour);
    paint("data/active.png", active_colour);
    paint("data/selected.png", selected_colour);
    paint("data/throw.png", animation_colour);
  }

  // The scene with the bin drawn into it, and the colour at a point.
  std::uint32_t drawn_at(RecycleBinControl& bin, int x, int y) {
    canvas.Create(800, 600);
    std::fill_n(canvas.GetBits(), 800 * 600, 0u);
    canvas.NoteBitsChanged();
    Kite::Graphics g(&canvas);
    bin.draw(g);
    return canvas.GetBits()[y * 800 + x];
  }

  void move_cursor(RecycleBinControl& bin, int x, int y) {
    input.set_cursor({x, y});
    kite::PositionEvent move(input, {0, 0});
    bin.do_process_event(move);
  }

  void press(RecycleBinControl& bin) {
    kite::SelectPressEvent event(input);
    bin.do_process_event(event);
  }

  void release(RecycleBinControl& bin) {
    kite::SelectReleaseEvent event(input);
    bin.do_process_event(event);
  }

  engine_test::ScopedPakInterface paks;
  engine_test::CurrentFolder folder;
  gamedata_test::ScopedRegistry registry;
  CountingApp app;
  loader_test::DataFolders data_folders;
  loader_test::Skins skins{folder.path(), bin_skin};
  kite::Control scene;
  kite::Input input;
  Kite::MemoryImage canvas;
};

TEST_F(RecycleBinControlTest, StandsWhereTheSkinSaysAndSortsByItsGroundPoint) {
  RecycleBinControl bin(scene, bin_path);
  EXPECT_EQ(bin.position(), (kite::Control::Point{300, 200}));
  EXPECT_EQ(bin.dimensions(), (kite::Control::Dimensions{64, 80})) << "the skin's size, not the picture's";
  EXPECT_EQ(bin.sort_point(), (math::Point2<int>{310, 240}));
  EXPECT_EQ(bin.bounds(), (math::Rectangle2<int>{300, 200, 364, 280}));
  EXPECT_EQ(bin.layer(), BasicRenderer::scene_layer);
  EXPECT_FALSE(bin.is_finished());
  EXPECT_TRUE(bin.visible_when_paused());
}

TEST_F(RecycleBinControlTest, WithoutAPlayTimeNoBinIsBuilt) {
  EXPECT_THROW(RecycleBinControl(scene, "root/game/recycle-bin/no-play-time"), std::runtime_error);
}

// The widget tree never shows the bin; the scene draws the picture of the
// button's state, made once per state rather than every frame.
TEST_F(RecycleBinControlTest, DrawsThePictureOfEachStateMadeOncePerState) {
  RecycleBinControl bin(scene, bin_path);
  paint_pictures();
  Kite::MemoryImage tree;
  tree.Create(64, 80);
  Kite::Graphics tree_graphics(&tree);
  bin.on_draw(tree_graphics);
  EXPECT_EQ(tree.GetBits()[0], 0u) << "nothing drawn by the widget tree";

  const int before = app.made;
  EXPECT_TRUE(looks_like(drawn_at(bin, 330, 240), normal_colour));
  EXPECT_EQ(drawn_at(bin, 299, 240), 0u) << "only over the bin";
  move_cursor(bin, 330, 240);
  EXPECT_TRUE(looks_like(drawn_at(bin, 330, 240), active_colour));
  press(bin);
  EXPECT_TRUE(looks_like(drawn_at(bin, 330, 240), selected_colour));
  release(bin);
  move_cursor(bin, 10, 10);
  // Many frames in every state again.
  for (int frame = 0; frame < 20; ++frame) EXPECT_TRUE(looks_like(drawn_at(bin, 330, 240), normal_colour));
  move_cursor(bin, 330, 240);
  for (int frame = 0; frame < 20; ++frame) EXPECT_TRUE(looks_like(drawn_at(bin, 330, 240), active_colour));
  // The canvas of drawn_at is made once, before the count.
  EXPECT_EQ(app.made - before, 3) << "one picture for each of the three states";
}

// While the throw-in plays it is shown in place of the button, whatever the
// cursor does, and a second throw restarts it.
TEST_F(RecycleBinControlTest, TheThrowInHidesTheButtonUntilItHasPlayedOnce) {
  RecycleBinControl bin(scene, bin_path);
  paint_pictures();
  int clicks = 0;
  bin.set_on_click([&clicks] { ++clicks; });
  bin.play_animation();
  EXPECT_TRUE(bin.is_animation_playing());
  move_cursor(bin, 330, 240);
  press(bin);
  EXPECT_TRUE(looks_like(drawn_at(bin, 304, 192), animation_colour)) << "at the position moved by the animation offset";
  EXPECT_FALSE(looks_like(drawn_at(bin, 330, 240), selected_colour));
  release(bin);
  EXPECT_EQ(clicks, 1) << "the click still counts";

  bin.update(0.4f);
  bin.play_animation();
  bin.update(0.4f);
  EXPECT_TRUE(bin.is_animation_playing()) << "restarted from its beginning";
  bin.update(0.2f);
  EXPECT_FALSE(bin.is_animation_playing());
  EXPECT_TRUE(looks_like(drawn_at(bin, 330, 240), active_colour)) << "the button again, hovered";
}

TEST_F(RecycleBinControlTest, EditingThePlaceMovesTheBinItsSortPointAndItsAnimation) {
  RecycleBinControl bin(scene, bin_path);
  paint_pictures();
  kite::common_property_manager()->find_properties(bin_path)->find_property("position")->set_value("100; 50");
  EXPECT_EQ(bin.position(), (kite::Control::Point{100, 50}));
  EXPECT_EQ(bin.bounds(), (math::Rectangle2<int>{100, 50, 164, 130}));
  EXPECT_EQ(bin.sort_point(), (math::Point2<int>{110, 90}));
  kite::common_property_manager()->find_properties(bin_path)->find_property("base")->set_value("0; 0");
  EXPECT_EQ(bin.sort_point(), (math::Point2<int>{100, 50}));
  bin.play_animation();
  EXPECT_TRUE(looks_like(drawn_at(bin, 104, 42), animation_colour));
  kite::common_property_manager()->find_properties(bin_path)->find_property("animation_offset")->set_value("20; 0");
  EXPECT_TRUE(looks_like(drawn_at(bin, 120, 50), animation_colour));
}

}  // namespace
}  // namespace corva::tidewell::gui
