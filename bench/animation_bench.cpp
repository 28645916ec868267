// Reading an ".a3d" animation file (object streams, records, key tracks and
// the checks of a load) against a plain fread of the same file; evaluating
// and drawing a frame of 50 animated objects (10,000 triangles in all)
// through the software drawing against pixman compositing the same screen
// triangles with the same texture; and one pixel pick.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "animation/Animation.hpp"
#include "animation/Object.hpp"
#include "animation/animation_files.hpp"
#include "animation/method_controllers.hpp"
#include "corva/io/IFStream.hpp"
#include "engine/Graphics.hpp"
#include "engine/MemoryImage.hpp"
#include "engine/rasteriser/Rasteriser.hpp"
#include "ratio_reporter.hpp"
#include "support/TempFolder.hpp"

namespace {

using corva::RefPtr;
using namespace corva::kite::a3d;

constexpr int objects = 200;
constexpr int grid = 32;  // vertices per side of each object's mesh
constexpr int keys = 100;

// A mesh of side × side vertices, cell pixels apart, in two triangles per cell.
void fill_mesh(Mesh& mesh, int side = grid, float cell = 1.0f) {
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x)
      mesh.vertices.push_back(
          {{float(x) * cell, -float(y) * cell, 0.0f}, float(x) / side, float(y) / side, 0xFFFFFFFF});
  for (int y = 0; y + 1 < side; ++y)
    for (int x = 0; x + 1 < side; ++x) {
      const auto corner = static_cast<std::uint16_t>(y * side + x);
      for (const int offset : {0, 1, side, side, 1, side + 1}) mesh.indices.push_back(corner + offset);
    }
}

// Objects with meshes, moving along position tracks and fading by alpha tracks.
std::string animation_bytes() {
  Animation animation;
  for (int index = 0; index < objects; ++index) {
    auto object = std::make_shared<Object>();
    object->render_mode = Object::static_mesh;
    fill_mesh(object->mesh);
    RefPtr<corva::g::LinearVector3Track> position(new corva::g::LinearVector3Track());
    for (int key = 0; key < keys; ++key) position->add_key({{float(key), 0.0f, float(index)}, key * 0.04f});
    object->transformation.set_position_track(position);
    auto* alpha = new MaterialAlphaController();
    RefPtr<MaterialAlphaController::Track> track(new MaterialAlphaController::Track());
    for (int key = 0; key < keys; ++key) track->add_key({key % 2 ? 1.0f : 0.5f, key * 0.04f});
    alpha->set_track(track);
    object->material.add_controller(RefPtr<corva::g::Controller>(alpha));
    object->material.map.texture_name = "texture.png";
    animation.objects().push_back(object);
  }
  return animation_file(animation);
}

// The file, written once for the whole run.
struct Fixture {
  Fixture() : bytes(animation_bytes()) { test_support::write_file(path(), bytes); }
  std::string path() const { return folder.file("big.a3d"); }

  test_support::TempFolder folder;
  std::string bytes;
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

void ParseA3d(benchmark::State& state) {
  const Fixture& fixture = Shared();
  for (auto _ : state) {
    corva::io::IFStream file(fixture.path().c_str(), 0, 0);
    Animation animation;
    Animation::read(file, animation);
    benchmark::DoNotOptimize(animation.objects().data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fixture.bytes.size()));
}

void FreadA3d(benchmark::State& state) {
  const Fixture& fixture = Shared();
  std::vector<char> buffer(fixture.bytes.size());
  for (auto _ : state) {
    std::FILE* file = std::fopen(fixture.path().c_str(), "rb");
    const std::size_t read = std::fread(buffer.data(), 1, buffer.size(), file);
    std::fclose(file);
    benchmark::DoNotOptimize(read);
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fixture.bytes.size()));
}

constexpr int animated = 50;
constexpr int mesh_side = 11;  // 10 × 10 cells, 200 triangles an object
constexpr float mesh_cell = 4.0f;

// One object moving along a track, textured with a 64 × 64 image.
std::shared_ptr<Animation> moving_object(const std::shared_ptr<Kite::Image>& texture) {
  auto animation = std::make_shared<Animation>();
  auto object = std::make_shared<Object>();
  object->render_mode = Object::static_mesh;
  fill_mesh(object->mesh, mesh_side, mesh_cell);
  RefPtr<corva::g::LinearVector3Track> position(new corva::g::LinearVector3Track());
  position->add_key({{0.0f, 0.0f, 0.0f}, 0.0f});
  position->add_key({{100.0f, -50.0f, 0.0f}, 10.0f});
  object->transformation.set_position_track(position);
  object->material.map.set_image(texture);
  object->material.diffuse_color = Kite::Color(255, 255, 255);
  animation->objects().push_back(object);
  return animation;
}

struct Scene {
  Scene() {
    Kite::InitRasterTable();
    texture = std::make_shared<Kite::MemoryImage>();
    texture->Create(64, 64);
    std::uint32_t* bits = texture->GetBits();
    for (int i = 0; i < 64 * 64; ++i) bits[i] = (i / 8 + i / 512) % 2 ? 0xFFFFC080 : 0xFF3060A0;
    texture->NoteBitsChanged();
    screen.Create(800, 600);
    for (int i = 0; i < animated; ++i) animations.push_back(moving_object(texture));
  }
  float x(int i) const { return static_cast<float>(20 + (i % 10) * 70); }
  float y(int i) const { return static_cast<float>(20 + (i / 10) * 100); }

  std::shared_ptr<Kite::MemoryImage> texture;
  Kite::MemoryImage screen;
  std::vector<std::shared_ptr<Animation>> animations;
};

Scene& SharedScene() {
  static Scene scene;
  return scene;
}

// Every object at a new time, so each frame evaluates and rebuilds its chunks.
void DrawFrame50(benchmark::State& state) {
  Scene& scene = SharedScene();
  Kite::Graphics g(&scene.screen);
  float t = 0.0f;
  for (auto _ : state) {
    t += 0.016f;
    for (int i = 0; i < animated; ++i)
      scene.animations[static_cast<std::size_t>(i)]->render_at(g, scene.x(i), scene.y(i), t, 1.0f,
                                                                 Kite::Color(255, 255, 255, 255), -1);
    benchmark::DoNotOptimize(scene.screen.GetBits());
  }
  state.SetItemsProcessed(state.iterations() * animated * 200);
}

// The affine map from screen to texel space that carries the triangle's
// corners (moved by dx, dy) onto their texture coordinates; false for a
// triangle without area.
bool TexelMap(const Kite::TriVertex* corners, double dx, double dy, int size, pixman_f_transform_t& map) {
  const double x0 = corners[0].x + dx, y0 = corners[0].y + dy;
  const double ex1 = corners[1].x - corners[0].x, ey1 = corners[1].y - corners[0].y;
  const double ex2 = corners[2].x - corners[0].x, ey2 = corners[2].y - corners[0].y;
  const double determinant = ex1 * ey2 - ey1 * ex2;
  if (determinant == 0) return false;
  const double u0 = corners[0].u * size, v0 = corners[0].v * size;
  const double du1 = corners[1].u * size - u0, dv1 = corners[1].v * size - v0;
  const double du2 = corners[2].u * size - u0, dv2 = corners[2].v * size - v0;
  // [du1 du2; dv1 dv2] times the inverse of [ex1 ex2; ey1 ey2].
  const double a = (du1 * ey2 - du2 * ey1) / determinant, b = (du2 * ex1 - du1 * ex2) / determinant;
  const double c = (dv1 * ey2 - dv2 * ey1) / determinant, d = (dv2 * ex1 - dv1 * ex2) / determinant;
  map = {{{a, b, u0 - a * x0 - b * y0}, {c, d, v0 - c * x0 - d * y0}, {0, 0, 1}}};
  return true;
}

// Whether the map carries the triangle's corners to within a 256th of a texel
// of their own texture coordinates: pixman's filter weighs texels in 128ths,
// so the triangle's pixels come out the same through either map.
bool MapFits(const pixman_f_transform_t& map, const Kite::TriVertex* corners, double dx, double dy, int size) {
  for (int k = 0; k < 3; ++k) {
    const double x = corners[k].x + dx, y = corners[k].y + dy;
    const double u = map.m[0][0] * x + map.m[0][1] * y + map.m[0][2];
    const double v = map.m[1][0] * x + map.m[1][1] * y + map.m[1][2];
    if (std::abs(u - corners[k].u * size) > 1.0 / 256 || std::abs(v - corners[k].v * size) > 1.0 / 256) return false;
  }
  return true;
}

// Triangles that share one texel map: pixman draws them in one call.
struct TexturedRun {
  pixman_f_transform_t map;
  pixman_transform_t transform;
  std::vector<pixman_triangle_t> triangles;
};

std::vector<TexturedRun> TexturedRuns(Scene& scene) {
  const int size = scene.texture->GetWidth();
  std::vector<TexturedRun> runs;
  for (int i = 0; i < animated; ++i) {
    const auto& chunks = scene.animations[static_cast<std::size_t>(i)]->get_render_chunks(1.0f);
    for (const auto& chunk : chunks)
      for (std::size_t v = 0; v + 2 < chunk->vertices.size(); v += 3) {
        const Kite::TriVertex* corners = &chunk->vertices[v];
        if (runs.empty() || !MapFits(runs.back().map, corners, scene.x(i), scene.y(i), size)) {
          TexturedRun run;
          if (!TexelMap(corners, scene.x(i), scene.y(i), size, run.map)) continue;
          pixman_transform_from_pixman_f_transform(&run.transform, &run.map);
          runs.push_back(run);
        }
        pixman_triangle_t triangle;
        pixman_point_fixed_t* points[3] = {&triangle.p1, &triangle.p2, &triangle.p3};
        for (int k = 0; k < 3; ++k) {
          points[k]->x = pixman_double_to_fixed(corners[k].x + scene.x(i));
          points[k]->y = pixman_double_to_fixed(corners[k].y + scene.y(i));
        }
        runs.back().triangles.push_back(triangle);
      }
  }
  return runs;
}

// pixman draws the same screen triangles (their chunks at one time) over the
// same destination, textured as ours are: the texture through each
// triangle's texel map, filtered, and with whole-pixel coverage as our
// triangles have (an a1 mask). The texture is opaque, and pixman is told so.
// Triangles with one map share a call, pixman's fastest way to the same
// pixels: the reference for the pixel work of a frame.
void PixmanFrame50(benchmark::State& state) {
  Scene& scene = SharedScene();
  const std::vector<TexturedRun> runs = TexturedRuns(scene);
  pixman_image_t* destination = pixman_image_create_bits(PIXMAN_a8r8g8b8, 800, 600, scene.screen.GetBits(), 800 * 4);
  pixman_image_t* texture = pixman_image_create_bits(PIXMAN_x8r8g8b8, scene.texture->GetWidth(),
                                                     scene.texture->GetHeight(), scene.texture->GetBits(),
                                                     scene.texture->GetWidth() * 4);
  pixman_image_set_filter(texture, PIXMAN_FILTER_BILINEAR, nullptr, 0);
  std::int64_t triangles = 0;
  for (const TexturedRun& run : runs) triangles += static_cast<std::int64_t>(run.triangles.size());
  for (auto _ : state) {
    for (const TexturedRun& run : runs) {
      pixman_image_set_transform(texture, &run.transform);
      pixman_composite_triangles(PIXMAN_OP_OVER, texture, destination, PIXMAN_a1, 0, 0, 0, 0,
                                 static_cast<int>(run.triangles.size()), run.triangles.data());
    }
    benchmark::DoNotOptimize(scene.screen.GetBits());
  }
  pixman_image_unref(texture);
  pixman_image_unref(destination);
  state.SetItemsProcessed(state.iterations() * triangles);
  state.counters["calls"] = static_cast<double>(runs.size());
}

// A hit in the middle of one object at a new time each pick.
void PickPixel(benchmark::State& state) {
  Scene& scene = SharedScene();
  Animation& animation = *scene.animations.front();
  float t = 0.0f;
  std::uint32_t hits = 0;
  for (auto _ : state) {
    t += 0.016f;
    const corva::math::Point2<float> middle = animation.object_position("", t);
    hits += animation.get_pixel({middle.x + 20.0f, middle.y + 20.0f}, t, 1.0f) >> 24 != 0;
  }
  benchmark::DoNotOptimize(hits);
}

BENCHMARK(ParseA3d)->Unit(benchmark::kMillisecond);
BENCHMARK(FreadA3d)->Unit(benchmark::kMillisecond);
BENCHMARK(DrawFrame50)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
BENCHMARK(PixmanFrame50)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
BENCHMARK(PickPixel)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

}  // namespace

int main(int argc, char** argv) {
  return RunWithRatios(argc, argv,
                       {{"ParseA3d", "FreadA3d"}, {"DrawFrame50/process_time", "PixmanFrame50/process_time"}});
}
