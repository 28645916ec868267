// The night's darkness and the torch: the 3-D display's grid of colours, its
// samples and their cache, and the software display's translucent darkness
// with the light's hole, against compositions worked out here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "../characters/loader_fixture.hpp"
#include "corva/kite/screens/events.hpp"
#include "engine/Graphics.hpp"
#include "engine/Image.hpp"
#include "engine/MemoryImage.hpp"
#include "gui/renderers/DarknessControl.hpp"
#include "gui/renderers/DrawingByMesh.hpp"
#include "gui/renderers/LightingSpot.hpp"
#include "session/sample_session.hpp"

namespace corva::tidewell::gui {
namespace {

using Shade = std::function<std::uint32_t(int x, int y)>;

std::uint32_t grey(int value) {
  const auto v = static_cast<std::uint32_t>(value);
  return 0xFF000000u | v << 16 | v << 8 | v;
}
// The software blend may leave a channel one below what it drew.
::testing::AssertionResult is_grey(std::uint32_t pixel, int value) {
  for (int shift : {16, 8, 0})
    if (std::abs(static_cast<int>((pixel >> shift) & 0xFFu) - value) > 1)
      return ::testing::AssertionFailure() << std::hex << pixel << " is not grey " << std::dec << value;
  return ::testing::AssertionSuccess();
}
int red(std::uint32_t pixel) { return static_cast<int>((pixel >> 16) & 0xFFu); }
int alpha(std::uint32_t pixel) { return static_cast<int>(pixel >> 24); }

std::unique_ptr<Kite::MemoryImage> painted(int width, int height, const Shade& shade, const std::string& path = "") {
  auto image = std::make_unique<Kite::MemoryImage>(nullptr);
  image->Create(width, height);
  std::uint32_t* pixels = image->GetBits();
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) pixels[y * width + x] = shade(x, y);
  image->mFilePath = path;
  image->NoteBitsChanged();
  return image;
}

std::uint32_t pixel(Kite::MemoryImage& image, int x, int y) { return image.GetBits()[y * image.GetWidth() + x]; }

// A round light 64 pixels wide: grey 255 at its centre (32, 32), 8 less
// per pixel out from it.
int light_value(int x, int y) {
  const double distance = std::hypot(x - 32, y - 32);
  return static_cast<int>(std::max(0.0, 255.0 - 8.0 * distance));
}

// ---- The grid of the 3-D display ----

TEST(LightingMeshTest, TheScreenIsLaidOutAsAGridOfTrianglePairs) {
  DrawingByMesh mesh;
  mesh.set({0, 0, 1024, 768}, {10, 10});
  ASSERT_EQ(mesh.columns(), 103);
  ASSERT_EQ(mesh.rows(), 77);
  EXPECT_FLOAT_EQ(mesh.step_x(), 1024.0f / 102);
  EXPECT_FLOAT_EQ(mesh.step_y(), 768.0f / 76);
  ASSERT_EQ(mesh.triangle_count(), 15504);
  // Cell (1, 2): (top left, bottom right, bottom left), (top left, top right, bottom right).
  const Kite::TriVertex(*cell)[3] = mesh.triangles(DrawingByMesh::with_torch) + 2 * (2 * 102 + 1);
  const float left = mesh.step_x(), right = 2 * mesh.step_x(), top = 2 * mesh.step_y(), bottom = 3 * mesh.step_y();
  const float corners[2][3][2] = {{{left, top}, {right, bottom}, {left, bottom}},
                                  {{left, top}, {right, top}, {right, bottom}}};
  for (int t = 0; t < 2; ++t)
    for (int k = 0; k < 3; ++k) {
      EXPECT_FLOAT_EQ(cell[t][k].x, corners[t][k][0]) << t << k;
      EXPECT_FLOAT_EQ(cell[t][k].y, corners[t][k][1]) << t << k;
      EXPECT_FLOAT_EQ(cell[t][k].u, corners[t][k][0] / 1024) << t << k;
      EXPECT_EQ(cell[t][k].color, 0xFFFFFFFFu);
    }
}

// Steps below a pixel divided the area by zero: they fall back to 10 pixels.
// An area smaller than a step still has its four corners; an empty one has
// nothing to draw.
TEST(LightingMeshTest, SmallAreasAndUnusableStepsStillGiveAGrid) {
  DrawingByMesh mesh;
  mesh.set({5, 7, 4, 3}, {10, 10});
  EXPECT_EQ(mesh.columns(), 2);
  EXPECT_EQ(mesh.rows(), 2);
  EXPECT_EQ(mesh.triangle_count(), 2);
  EXPECT_FLOAT_EQ(mesh.triangles(0)[0][1].x, 9.0f) << "moved to the area's origin";
  for (const math::Point2<int> step : {math::Point2<int>{0, 5}, math::Point2<int>{5, -3}}) {
    mesh.set({0, 0, 100, 50}, step);
    EXPECT_EQ(mesh.columns(), 11);
    EXPECT_EQ(mesh.rows(), 6);
  }
  mesh.set({0, 0, 0, 50}, {10, 10});
  EXPECT_FALSE(mesh.is_laid_out());
  auto picture = painted(8, 8, [](int, int) { return grey(9); }, "picture");
  mesh.blt(0, *picture, {0, 0}, Kite::Color(255, 255, 255), false, 0);
  Kite::MemoryImage screen(nullptr);
  screen.Create(8, 8);
  Kite::Graphics g(&screen);
  mesh.draw(g, 0);
  EXPECT_EQ(mesh.cached_samples(), 0);
}

TEST(LightingMeshTest, SamplesAreReadAtThePointOrAveragedOverAStep) {
  DrawingByMesh mesh;
  mesh.set({0, 0, 100, 100}, {4, 2});
  auto picture = painted(6, 3, [](int x, int y) { return grey(10 * x + y); });
  // Fast: a coordinate equal to the size reads the last column or row.
  EXPECT_EQ(mesh.pixel_color(*picture, 6, 3, true), grey(52));
  EXPECT_EQ(mesh.pixel_color(*picture, 7, 0, true), 0u);
  EXPECT_EQ(mesh.pixel_color(*picture, -1, 0, true), 0u);
  // Slow: the box of 4 by 2 from (x - 2, y - 1), cut to the picture.
  EXPECT_EQ(mesh.pixel_color(*picture, 2, 1, false), grey((0 + 10 + 20 + 30) / 4 + 0));
  EXPECT_EQ(red(mesh.pixel_color(*picture, 0, 0, false)), (0 + 10) / 2);
  EXPECT_EQ(mesh.pixel_color(*picture, 9, 9, false), 0u) << "the box misses the picture";
}

// A light hanging over the area's edge changes only the grid points inside
// both; its samples are kept while some mesh draws them, so moving back to
// a position held in the previous frame takes them again, while older ones
// are sampled afresh.
TEST(LightingMeshTest, PicturesChangeTheGridPointsTheyCoverAndTheirSamplesAreCached) {
  DrawingByMesh mesh;
  mesh.set({0, 0, 100, 100}, {10, 10});
  auto light = painted(64, 64, [](int x, int y) { return grey(light_value(x, y)); }, "light");
  const Kite::Color white(255, 255, 255);
  Kite::MemoryImage screen(nullptr);
  screen.Create(100, 100);
  Kite::Graphics g(&screen);

  mesh.blt(DrawingByMesh::with_torch, *light, {-32, -32}, white, false, 0);
  mesh.draw(g, DrawingByMesh::with_torch);
  EXPECT_TRUE(is_grey(mesh.vertex_color(1, 0, 0), 255));
  EXPECT_TRUE(is_grey(mesh.vertex_color(1, 1, 0), 255 - 80));
  EXPECT_TRUE(is_grey(mesh.vertex_color(1, 3, 3), light_value(62, 62)));
  EXPECT_TRUE(is_grey(mesh.vertex_color(1, 4, 0), 255)) << "outside the light: as laid out";
  EXPECT_TRUE(is_grey(mesh.vertex_color(1, 0, 4), 255));
  // The triangles carry the colours: grid point (1, 0) is the top left of
  // cell (1, 0) and the top right of cell (0, 0).
  EXPECT_TRUE(is_grey(mesh.triangles(1)[2][0].color, 175));
  EXPECT_TRUE(is_grey(mesh.triangles(1)[1][1].color, 175));
  EXPECT_EQ(mesh.cached_samples(), 1);

  mesh.blt(DrawingByMesh::with_torch, *light, {40, 40}, white, false, 0);
  mesh.blt(DrawingByMesh::with_torch, *light, {-32, -32}, white, false, 0);
  EXPECT_EQ(mesh.cached_samples(), 2) << "the earlier position's samples were kept";
  mesh.draw(g, DrawingByMesh::with_torch);
  mesh.blt(DrawingByMesh::with_torch, *light, {40, 40}, white, false, 0);
  mesh.draw(g, DrawingByMesh::with_torch);
  EXPECT_EQ(mesh.cached_samples(), 1) << "the corner's samples went with the frame that did not draw them";

  auto unnamed = painted(8, 8, [](int, int) { return grey(0); });
  mesh.blt(DrawingByMesh::without_torch, *unnamed, {0, 0}, white, false, 0);
  EXPECT_EQ(mesh.cached_samples(), 1) << "a picture without a file is not drawn into a mesh";
}

// ---- The darkness with the torch ----

// An application whose pictures are the ones a test paints, by file name.
class PaintedPicturesApp : public Kite::KiteAppBase {
 public:
  Kite::MemoryImage* GetImage(const std::string& file_name, bool) override {
    for (const auto& [name, picture] : pictures) {
      if (file_name.find(name) == std::string::npos) continue;
      auto* image = new Kite::MemoryImage(*picture);
      image->mFilePath = file_name;
      return image;
    }
    return nullptr;
  }

  std::map<std::string, std::unique_ptr<Kite::MemoryImage>> pictures;
};

constexpr int left_darkness = 200;
constexpr int right_darkness = 64;

class LightingSpotTest : public ::testing::Test {
 protected:
  explicit LightingSpotTest(const std::string& skin = "") : skins(folder.path(), skin) {
    session_test::reset_configuration();
    // The left half dimmed a little, the right half much.
    app.pictures["night"] =
        painted(1024, 768, [](int x, int) { return grey(x < 512 ? left_darkness : right_darkness); });
    app.pictures["Lighting/lightsource"] = painted(64, 64, [](int x, int y) { return grey(light_value(x, y)); });
    screen.Create(1024, 768);
  }
  ~LightingSpotTest() override { session_test::reset_configuration(); }

  LightingSpot& spot(bool three_d) {
    display_3d = three_d;
    lighting = std::make_unique<LightingSpot>([this] { return display_3d; });
    lighting->set_level_darkening("data/night");
    return *lighting;
  }

  void draw() {
    Kite::Graphics g(&screen);
    lighting->draw(g);
  }

  engine_test::ScopedPakInterface paks;
  engine_test::CurrentFolder folder;
  gamedata_test::ScopedRegistry registry;
  PaintedPicturesApp app;
  loader_test::DataFolders data_folders;
  loader_test::Skins skins;
  bool display_3d = false;
  std::unique_ptr<LightingSpot> lighting;
  Kite::MemoryImage screen{nullptr};
};

TEST_F(LightingSpotTest, NothingIsDrawnWithoutALevelDarkness) {
  LightingSpot without;
  without.update(0.02f);
  Kite::Graphics g(&screen);
  without.draw(g);
  EXPECT_FALSE(without.darkness_pixel({0, 0}));
  LightingSpot missing([] { return true; });
  missing.set_level_darkening("data/absent");
  missing.update(0.02f);
  EXPECT_FALSE(missing.darkness_pixel({0, 0}));
  EXPECT_FALSE(missing.drawing_by_mesh().is_laid_out());
}

// The software display's darkness is black, as opaque as the darkness
// multiplier is dark, opened under the torch's light by the light's
// brightness (255 at its centre, 8 less a pixel out): 31 at 28 pixels still
// opens it, 23 at 29 pixels is below the threshold of 30.
TEST_F(LightingSpotTest, SoftwareDarknessIsTranslucentBlackOpenedByTheLight) {
  LightingSpot& lighting_spot = spot(false);
  lighting_spot.set_torch_position({700, 300});
  lighting_spot.update(0.02f);
  const auto lit = [&](int x, int y) { return lighting_spot.darkness_pixel({x, y}).value_or(1); };
  constexpr int dark = 255 - right_darkness;
  EXPECT_EQ(lit(100, 100), (0xFFu - left_darkness) << 24);
  EXPECT_EQ(lit(900, 700), static_cast<std::uint32_t>(dark) << 24);
  EXPECT_EQ(alpha(lit(700, 300)), 0);
  EXPECT_EQ(alpha(lit(710, 300)), dark * (255 - 175) / 255);
  EXPECT_EQ(alpha(lit(728, 300)), dark * (255 - 31) / 255);
  EXPECT_EQ(alpha(lit(729, 300)), dark);
  // The hole follows the torch.
  lighting_spot.set_torch_position({300, 300});
  lighting_spot.update(0.02f);
  EXPECT_EQ(alpha(lit(700, 300)), dark);
  EXPECT_EQ(alpha(lit(300, 300)), 0);
  // A light hanging over the corner opens only what lies on the screen.
  lighting_spot.set_torch_position({1020, 5});
  lighting_spot.update(0.02f);
  EXPECT_EQ(alpha(lit(1020, 5)), 0);
  EXPECT_EQ(alpha(lit(1023, 0)), dark * (255 - light_value(35, 27)) / 255);
  EXPECT_EQ(alpha(lit(980, 5)), dark);
}

TEST_F(LightingSpotTest, LightBelowTheThresholdLeavesTheDarkness) {
  app.pictures["Lighting/lightsource"] = painted(4, 1, [](int x, int) { return grey(28 + x); });
  LightingSpot& lighting_spot = spot(false);
  lighting_spot.set_torch_position({602, 300});  // the light's pixels at 600 to 603
  lighting_spot.update(0.02f);
  const auto opacity = [&](int x) { return alpha(lighting_spot.darkness_pixel({x, 300}).value_or(1)); };
  constexpr int dark = 255 - right_darkness;
  EXPECT_EQ(opacity(600), dark) << "28";
  EXPECT_EQ(opacity(601), dark) << "29";
  EXPECT_EQ(opacity(602), dark * (255 - 30) / 255) << "30";
  EXPECT_EQ(opacity(603), dark * (255 - 31) / 255) << "31";
}

// A tinted night keeps its tint on the software display: over a mid-grey
// scene the translucent darkness leaves what the multiplier would.
TEST_F(LightingSpotTest, SoftwareDarknessKeepsTheNightsTint) {
  app.pictures["night"] = painted(1024, 768, [](int, int) { return 0xFF485270u; });  // 72, 82, 112
  screen.Create(1024, 768);
  std::fill_n(screen.GetBits(), 1024 * 768, 0xFF808080u);
  screen.NoteBitsChanged();
  spot(false).set_torch_position({-500, -500});
  draw();
  const std::uint32_t shown = pixel(screen, 400, 400);
  EXPECT_NEAR(red(shown), 128 * 72 / 255.0, 2.0);
  EXPECT_NEAR(static_cast<int>((shown >> 8) & 0xFFu), 128 * 82 / 255.0, 2.0);
  EXPECT_NEAR(static_cast<int>(shown & 0xFFu), 128 * 112 / 255.0, 2.0);
}

// Drawn over a scene, the darkness leaves what multiplying the scene by the
// darkness picture would, outside the torch's hole.
TEST_F(LightingSpotTest, SoftwareDarknessOverASceneMatchesTheMultipliedScene) {
  const Shade scene = [](int x, int y) {
    return 0xFF000000u | static_cast<std::uint32_t>(x % 256) << 16 | static_cast<std::uint32_t>(y % 256) << 8 | 0x80u;
  };
  auto original = painted(1024, 768, scene);
  screen.SetBits(original->GetBits(), 1024, 768, true);
  spot(false).set_torch_position({512, 600});
  draw();
  // Points all over, and just outside the torch's light on each side.
  for (const auto& [x, y] : {std::pair{10, 10}, {300, 500}, {511, 767}, {600, 100}, {1023, 0}, {900, 700},
                             {479, 600}, {545, 600}, {512, 567}, {512, 633}}) {
    const int multiplier = x < 512 ? left_darkness : right_darkness;
    for (int shift : {16, 8, 0}) {
      const int before = static_cast<int>(pixel(*original, x, y) >> shift & 0xFFu);
      const int after = static_cast<int>(pixel(screen, x, y) >> shift & 0xFFu);
      EXPECT_NEAR(after, before * multiplier / 255.0, 2.0) << x << "," << y << " shift " << shift;
    }
  }
  EXPECT_EQ(pixel(screen, 512, 600), pixel(*original, 512, 600)) << "the hole shows the scene as it is";
  // In the light's glow the scene shows through as much as the light is bright.
  const double kept = (255 - right_darkness) * (255 - 175) / 255 / 255.0;
  EXPECT_NEAR(red(pixel(screen, 522, 600)), red(pixel(*original, 522, 600)) * (1 - kept), 2.0);
}

// On the 3-D display the light is added onto the darkness at the grid
// points it covers: full at its centre, falling with the light, none beyond.
TEST_F(LightingSpotTest, TheMeshAddsTheLightOntoTheDarknessAndFollowsTheTorch) {
  LightingSpot& lighting_spot = spot(true);
  const DrawingByMesh& mesh = lighting_spot.drawing_by_mesh();
  ASSERT_EQ(mesh.columns(), 103) << "the default step is 10";
  // Grid point (71, 38) lies 0.78 pixels right of the torch at (712, 384).
  lighting_spot.set_torch_position({712, 384});
  draw();
  const auto light_at = [&](int column) {
    const int x = static_cast<int>(std::lround(mesh.step_x() * column - (712 - 32)));
    return x < 64 ? light_value(x, 32) : 0;
  };
  for (int column : {71, 72, 73, 74, 76}) {
    EXPECT_NEAR(red(mesh.vertex_color(1, column, 38)), std::min(255, right_darkness + light_at(column)), 1)
        << column;
  }
  EXPECT_TRUE(is_grey(mesh.vertex_color(1, 20, 10), left_darkness));
  lighting_spot.set_torch_position({100, 100});
  draw();
  EXPECT_TRUE(is_grey(mesh.vertex_color(1, 71, 38), right_darkness)) << "the light left that place";
  EXPECT_TRUE(is_grey(mesh.vertex_color(1, 10, 10), 255));
}

// The display's mode is asked every frame: a switch changes the pipeline at
// the next frame.
TEST_F(LightingSpotTest, ASwitchOfTheDisplayChangesTheDarknessAtTheNextFrame) {
  LightingSpot& lighting_spot = spot(true);
  lighting_spot.set_torch_position({900, 100});
  draw();
  EXPECT_TRUE(is_grey(lighting_spot.drawing_by_mesh().vertex_color(1, 10, 10), left_darkness));
  display_3d = false;
  draw();
  EXPECT_EQ(alpha(lighting_spot.darkness_pixel({100, 100}).value_or(1)), 255 - left_darkness);
  EXPECT_EQ(alpha(lighting_spot.darkness_pixel({900, 100}).value_or(1)), 0);
}

class LightingSpotSizesTest : public LightingSpotTest {
 protected:
  LightingSpotSizesTest() : LightingSpotTest("<lighting-spot><DrawingByMesh mesh_step=\"0 0\"/></lighting-spot>") {}
};

// A darkness of another size than the screen darkens nothing; the grid of a
// step of 0 (a division by zero) falls back to 10 pixels.
TEST_F(LightingSpotSizesTest, AnotherSizeDarkensNothingAndAZeroStepFallsBack) {
  app.pictures["night"] = painted(100, 100, [](int, int) { return grey(0); });
  LightingSpot& lighting_spot = spot(false);
  lighting_spot.update(0.02f);
  EXPECT_FALSE(lighting_spot.darkness_pixel({50, 50}));
  EXPECT_EQ(lighting_spot.drawing_by_mesh().columns(), 11);
}

class LightingSpotPictureTest : public LightingSpotTest {
 protected:
  LightingSpotPictureTest() : LightingSpotTest("<lighting-spot draw_by_mesh=\"false\"/>") {}
};

// Without the mesh the 3-D display's darkness is a multiplier picture: the
// darkness with the light added on, also where the light hangs over a corner
// (the torch's part of the picture is cut to the screen).
TEST_F(LightingSpotPictureTest, WithoutTheMeshTheDarknessIsAMultiplierPicture) {
  LightingSpot& lighting_spot = spot(true);
  lighting_spot.set_torch_position({700, 300});
  draw();
  EXPECT_FALSE(lighting_spot.drawing_by_mesh().is_laid_out());
  EXPECT_TRUE(is_grey(lighting_spot.darkness_pixel({100, 100}).value_or(0), left_darkness));
  EXPECT_TRUE(is_grey(lighting_spot.darkness_pixel({710, 300}).value_or(0), right_darkness + light_value(42, 32)));
  EXPECT_TRUE(is_grey(lighting_spot.darkness_pixel({700, 300}).value_or(0), 255));

  lighting_spot.set_torch_position({1020, 5});
  draw();
  const std::pair<math::Point2<int>, int> expected[] = {
      {{1023, 0}, std::min(255, right_darkness + light_value(35, 27))},
      {{1020, 5}, 255},
      {{989, 5}, right_darkness + light_value(1, 32)},
      {{987, 5}, right_darkness},
      {{1020, 36}, right_darkness + light_value(32, 63)},
      {{1020, 37}, right_darkness},
      {{700, 300}, right_darkness},
      {{100, 767}, left_darkness}};
  for (const auto& [point, value] : expected)
    EXPECT_TRUE(is_grey(lighting_spot.darkness_pixel(point).value_or(0), value)) << point.x << ", " << point.y;
}

// The multiplier picture is kept from frame to frame, the torch's part moved
// with the torch: after each move it holds what a picture built afresh for
// that place holds, on the screen's edges and corners, with the light partly
// or wholly outside.
TEST_F(LightingSpotPictureTest, TheMovingTorchLeavesTheDarknessAsIfBuiltAfresh) {
  LightingSpot& moving = spot(true);
  const math::Point2<int> places[] = {{700, 300}, {704, 303}, {1020, 5},  {1023, 767}, {-20, 400},
                                      {0, 0},     {512, 760}, {-40, -40}, {300, 200},   {302, 201}};
  for (const math::Point2<int>& place : places) {
    moving.set_torch_position(place);
    draw();
    LightingSpot afresh([] { return true; });
    afresh.set_level_darkening("data/night");
    afresh.set_torch_position(place);
    afresh.update(0.02f);
    int differing = 0;
    for (int y = 0; y < 768; ++y)
      for (int x = 0; x < 1024; ++x)
        differing += moving.darkness_pixel({x, y}) != afresh.darkness_pixel({x, y}) ? 1 : 0;
    EXPECT_EQ(differing, 0) << place.x << ", " << place.y;
  }
}

// A torch that stands still keeps its part of the darkness until the
// darkness under it changes, on either display.
TEST_F(LightingSpotPictureTest, AStandingTorchFollowsANewDarkness) {
  app.pictures["dusk"] = painted(1024, 768, [](int, int) { return grey(120); });
  for (const bool three_d : {true, false}) {
    SCOPED_TRACE(three_d ? "3-D" : "software");
    LightingSpot& lighting_spot = spot(three_d);
    lighting_spot.set_torch_position({300, 200});
    draw();
    draw();
    const std::optional<std::uint32_t> lit = lighting_spot.darkness_pixel({328, 200});
    lighting_spot.set_level_darkening("data/dusk");
    draw();
    EXPECT_NE(lighting_spot.darkness_pixel({328, 200}), lit);
    LightingSpot afresh([three_d] { return three_d; });
    afresh.set_level_darkening("data/dusk");
    afresh.set_torch_position({300, 200});
    afresh.update(0.02f);
    for (const math::Point2<int> p : {math::Point2<int>{328, 200}, {300, 200}, {320, 220}, {100, 100}})
      EXPECT_EQ(lighting_spot.darkness_pixel(p), afresh.darkness_pixel(p)) << p.x << ", " << p.y;
  }
}

TEST_F(LightingSpotTest, DarknessControlDrawsTheDarknessAndTakesNoInput) {
  kite::Control parent;
  display_3d = false;
  DarknessControl control(parent, [this] { return display_3d; });
  control.set_level_darkening("data/night");
  control.set_torch_position({200, 200});
  Kite::Graphics g(&screen);
  control.on_draw(g);
  EXPECT_EQ(alpha(control.lighting_spot().darkness_pixel({200, 200}).value_or(1)), 0);
  EXPECT_EQ(alpha(control.lighting_spot().darkness_pixel({900, 200}).value_or(1)), 255 - right_darkness);
  kite::events::Event press;
  EXPECT_FALSE(control.catch_event(press).get());
  EXPECT_FALSE(control.process_event(press).get());
}

}  // namespace
}  // namespace corva::tidewell::gui
