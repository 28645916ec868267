// Reading an ".a3d" animation file (object streams, records, key tracks and
// the checks of a load) against a plain fread of the same file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "animation/Animation.hpp"
#include "animation/Object.hpp"
#include "animation/animation_files.hpp"
#include "animation/method_controllers.hpp"
#include "corva/io/IFStream.hpp"
#include "ratio_reporter.hpp"
#include "support/TempFolder.hpp"

namespace {

using corva::RefPtr;
using namespace corva::kite::a3d;

constexpr int objects = 200;
constexpr int grid = 32;  // vertices per side of each object's mesh
constexpr int keys = 100;

// A mesh of grid × grid vertices in two triangles per cell.
void fill_mesh(Mesh& mesh) {
  for (int y = 0; y < grid; ++y)
    for (int x = 0; x < grid; ++x)
      mesh.vertices.push_back({{float(x), float(y), 0.0f}, float(x) / grid, float(y) / grid, 0xFFFFFFFF});
  for (int y = 0; y + 1 < grid; ++y)
    for (int x = 0; x + 1 < grid; ++x) {
      const auto corner = static_cast<std::uint16_t>(y * grid + x);
      for (const int offset : {0, 1, grid, grid, 1, grid + 1}) mesh.indices.push_back(corner + offset);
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

BENCHMARK(ParseA3d)->Unit(benchmark::kMillisecond);
BENCHMARK(FreadA3d)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunWithRatio(argc, argv, "ParseA3d", "FreadA3d"); }
