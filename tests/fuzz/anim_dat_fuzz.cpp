// An image animation's "_anim.dat" frame table, read from a file as the skin
// reads one; every frame of a table that loads is then asked for, and one
// beyond the count, and the first frames are played and drawn by an animation
// spot as the screens do: plainly, mirrored and scaled.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "corva/kite/gui/AnimationOptimizedData.hpp"
#include "corva/kite/screens/AnimationSpot.hpp"
#include "corva/kite/screens/ToolkitHost.hpp"
#include "engine/Graphics.hpp"
#include "engine/MemoryImage.hpp"
#include "fuzz_input.hpp"

namespace {

// A skin whose every image animates by the table under test.
class TableSkin : public corva::kite::ToolkitSkin {
 public:
  std::shared_ptr<corva::kite::AnimationData> animation_data(const Kite::Image&) override { return table; }
  std::shared_ptr<corva::kite::AnimationData> table;
};

class TableHost : public corva::kite::ToolkitHost {
 public:
  corva::kite::ToolkitSkin& skin() override { return skin_; }
  corva::kite::ToolkitSkin& properties_skin() override { return skin_; }
  corva::math::Dimensions2<int> screen_size() override { return {16, 16}; }
  int play_sound(const std::string&, bool, bool) override { return 0; }
  TableSkin skin_;
};

constexpr std::size_t frames_drawn = 8;

void play(const std::shared_ptr<corva::kite::AnimationData>& table) {
  static TableHost host;
  corva::kite::set_toolkit_host(&host);
  host.skin_.table = table;
  Kite::MemoryImage picture;
  picture.Create(8, 8);
  Kite::MemoryImage screen;
  screen.Create(16, 16);
  Kite::Graphics graphics(&screen);
  corva::kite::AnimationSpot spot;
  spot.set_animation(&picture);
  spot.set_position({4, 4});
  const std::size_t frames = std::min(table->frames_count(), frames_drawn);
  spot.set_play_time(static_cast<float>(table->frames_count()));  // a second a frame
  spot.play();
  for (const float scale : {1.0f, 2.0f})
    for (const bool mirrored : {false, true}) {
      spot.set_scale(scale);
      spot.set_mirrored(mirrored);
      for (std::size_t frame = 0; frame < frames; ++frame) {
        spot.set_time(static_cast<float>(frame));
        spot.draw(&graphics);
        spot.bounds();
      }
    }
  host.skin_.table = nullptr;
  corva::kite::set_toolkit_host(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz_support::write_input("flag_anim.dat", data, size);
  auto table = std::make_shared<corva::kite::AnimationOptimizedData>();
  if (!table->load(path)) return 0;
  volatile std::int64_t sink = table->frame_size().x;
  for (std::size_t i = 0; i <= table->frames_count(); ++i) sink = sink + table->frame(i).rectangle.right;
  play(table);
  return 0;
}
