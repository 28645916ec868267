// The night's darkness with the torch, and the contour of a found item.
//
// The software darkening of a 1024 × 768 frame: the level's darkness as
// translucent black opened by the torch's light, drawn over the software
// display's screen, against pixman doing the same (a copy of the darkness,
// an OUT_REVERSE through the light's brightness as an a8 mask at the torch,
// OVER onto an x8r8g8b8 frame). The torch moves every frame.
//
// The 3-D path's frame: a background, the darkness as the multiplying grid
// of the 3-D display and the present, against the same frame on the
// software display (reported, no aim).
//
// The contour trace of a 256 × 256 item picture against a plain
// breadth-first labelling of its 8-connected blobs.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/data_paths.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/gui/skin_settings.hpp"
#include "engine/DDImage.hpp"
#include "engine/DDInterface.hpp"
#include "engine/Graphics.hpp"
#include "engine/ImageLib.hpp"
#include "engine/KiteAppBase.hpp"
#include "engine/MemoryImage.hpp"
#include "gui/renderers/ImageContours.hpp"
#include "gui/renderers/LightingSpot.hpp"
#include "headless_window.hpp"
#include "ratio_reporter.hpp"
#include "support/TempFolder.hpp"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kLight = 256;
constexpr int kItem = 256;
// The configured software hole threshold.
constexpr int kThreshold = 30;

std::uint32_t Grey(int value) {
  const auto v = static_cast<std::uint32_t>(value);
  return 0xFF000000u | v << 16 | v << 8 | v;
}

// A dim multiplier with one brighter patch, as a level's darkness is.
std::vector<std::uint32_t> Darkness() {
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const double glow = std::max(0.0, 1.0 - std::hypot(x - 700, y - 600) / 200.0);
      pixels.push_back(Grey(static_cast<int>(70 + 170 * glow)));
    }
  return pixels;
}

// The torch's round light: bright in the middle, black at its rim.
std::vector<std::uint32_t> Light() {
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < kLight; ++y)
    for (int x = 0; x < kLight; ++x)
      pixels.push_back(Grey(static_cast<int>(std::max(0.0, 240.0 * (1.0 - std::hypot(x - 128, y - 128) / 128.0)))));
  return pixels;
}

std::vector<std::uint32_t> Backdrop() {
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      pixels.push_back(0xFF000000u | static_cast<std::uint32_t>(x * 255 / kWidth) << 16 |
                       static_cast<std::uint32_t>(y * 255 / kHeight) << 8 | 0x60u);
  return pixels;
}

int TorchX(int frame) { return 100 + (frame * 37) % 820; }

// The darkness and light as files of a data folder, the skins the lighting
// reads them through, and the window and display of a headless application.
class Night {
 public:
  explicit Night(const std::string& skin = "<root/>") : headless_("LightingBench", L"Night", kWidth, kHeight) {
    previous_folder_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_.path());
    std::filesystem::create_directories("data/Gui/Lighting");
    ImageLib::WritePNGImage("data/night.png", ImageLib::Image(kWidth, kHeight, Darkness()));
    ImageLib::WritePNGImage("data/Gui/Lighting/lightsource.png", ImageLib::Image(kLight, kLight, Light()));
    test_support::write_file("skin.xml", "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n" + skin + "\n");
    corva::tidewell::core::set_data_folder("data");
    corva::kite::set_common_properties_path("skin.xml");
    corva::kite::create_properties_skin(nullptr);
    corva::kite::set_skin_properties_path("");
    corva::kite::set_text_document_path("");
    corva::kite::create_skin(nullptr);
  }
  // The pictures the skins keep belong to the display: they go first.
  ~Night() {
    corva::kite::destroy_skin();
    corva::kite::destroy_properties_skin();
    headless_.app->displayInterface.reset();
    std::filesystem::current_path(previous_folder_);
  }

  // The display in the mode asked, or null when it cannot be made.
  Kite::DDInterface* Display(bool threeD) {
    Kite::KiteAppBase& app = *headless_.app;
    app.displayInterface = std::make_unique<Kite::DDInterface>(&app);
    app.displayInterface->mIs3D = threeD;
    if (headless_.window == nullptr || app.displayInterface->Init(headless_.window, true) != Kite::DDInterface::RESULT_OK)
      return nullptr;
    return app.displayInterface.get();
  }
  Kite::KiteAppBase& App() { return *headless_.app; }

 private:
  test_support::TempFolder folder_;
  std::filesystem::path previous_folder_;
  HeadlessWindow headless_;
};

void BM_SoftwareDarkening(benchmark::State& state) {
  Night night;
  Kite::DDInterface* display = night.Display(false);
  if (display == nullptr) return state.SkipWithError("no display");
  corva::tidewell::gui::LightingSpot lighting([] { return false; });
  lighting.set_level_darkening("data/night.png");
  int frame = 0;
  for (auto _ : state) {
    lighting.set_torch_position({TorchX(frame++), 400});
    Kite::Graphics g(display->GetScreenImage());
    lighting.draw(g);
  }
}

// pixman's half: premultiplied black darkness, the light's brightness as the
// mask (nothing below the same threshold), an x8r8g8b8 frame.
void BM_PixmanDarkening(benchmark::State& state) {
  std::vector<std::uint32_t> darkness;
  for (std::uint32_t p : Darkness()) darkness.push_back((255u - (p & 0xFFu)) << 24);
  std::vector<std::uint8_t> mask;
  for (std::uint32_t p : Light()) {
    const int mean = static_cast<int>(((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF)) / 3;
    mask.push_back(static_cast<std::uint8_t>(mean >= kThreshold ? mean : 0));
  }
  std::vector<std::uint32_t> lit(darkness.size()), frame_pixels = Backdrop();
  pixman_image_t* dark = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, darkness.data(), kWidth * 4);
  pixman_image_t* with = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, lit.data(), kWidth * 4);
  pixman_image_t* hole = pixman_image_create_bits(PIXMAN_a8, kLight, kLight, reinterpret_cast<std::uint32_t*>(mask.data()), kLight);
  pixman_image_t* screen = pixman_image_create_bits(PIXMAN_x8r8g8b8, kWidth, kHeight, frame_pixels.data(), kWidth * 4);
  const pixman_color_t opaque = {0, 0, 0, 0xFFFF};
  pixman_image_t* solid = pixman_image_create_solid_fill(&opaque);
  int frame = 0;
  for (auto _ : state) {
    const int x = TorchX(frame++) - kLight / 2, y = 400 - kLight / 2;
    pixman_image_composite32(PIXMAN_OP_SRC, dark, nullptr, with, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
    pixman_image_composite32(PIXMAN_OP_OUT_REVERSE, solid, hole, with, 0, 0, 0, 0, x, y, kLight, kLight);
    pixman_image_composite32(PIXMAN_OP_OVER, with, nullptr, screen, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
    benchmark::DoNotOptimize(frame_pixels.data());
  }
  for (pixman_image_t* image : {dark, with, hole, screen, solid}) pixman_image_unref(image);
}

// A whole frame: the background, the darkness with the torch, the present.
void BM_DarkFrame(benchmark::State& state, bool threeD, const char* skin) {
  Night night(skin);
  Kite::DDInterface* display = night.Display(threeD);
  if (display == nullptr) return state.SkipWithError("no display");
  {
    auto background = std::make_unique<Kite::MemoryImage>(&night.App());
    const std::vector<std::uint32_t> backdrop = Backdrop();
    background->SetBits(backdrop.data(), kWidth, kHeight, true);
    corva::tidewell::gui::LightingSpot lighting([threeD] { return threeD; });
    lighting.set_level_darkening("data/night.png");
    int frame = 0;
    const auto draw = [&] {
      lighting.set_torch_position({TorchX(frame++), 400});
      Kite::Graphics g(display->GetScreenImage());
      g.DrawImage(background.get(), 0, 0);
      lighting.draw(g);
    };
    draw();
    display->Redraw(nullptr);
    for (auto _ : state) {
      draw();
      benchmark::DoNotOptimize(display->Redraw(nullptr));
    }
  }
}

// An item's picture: a soft-edged body with a hole, a handle joined at a
// corner and a loose drop beside it.
std::unique_ptr<Kite::MemoryImage> Item() {
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < kItem; ++y)
    for (int x = 0; x < kItem; ++x) {
      const double body = std::hypot(x - 120, y - 130), drop = std::hypot(x - 225, y - 40);
      const bool handle = x >= 170 && x < 230 && y >= 60 && y < 75;
      double alpha = std::clamp((95 - body) * 40, 0.0, 255.0);
      if (body < 30) alpha = 0;
      if (handle || drop < 14) alpha = 255;
      pixels.push_back(static_cast<std::uint32_t>(alpha) << 24 | 0x00A05020u);
    }
  auto image = std::make_unique<Kite::MemoryImage>(nullptr);
  image->SetBits(pixels.data(), kItem, kItem, true);
  return image;
}

void BM_ContourTrace(benchmark::State& state) {
  const auto item = Item();
  for (auto _ : state) {
    const corva::tidewell::gui::ImageContours contours(*item, 0);
    benchmark::DoNotOptimize(contours.count());
  }
}

// Labels every 8-connected blob of pixels with alpha of at least 100.
void BM_BreadthFirstLabelling(benchmark::State& state) {
  const auto item = Item();
  const std::uint32_t* pixels = item->GetBits();
  for (auto _ : state) {
    std::vector<int> labels(static_cast<std::size_t>(kItem * kItem), 0);
    std::deque<int> queue;
    int blobs = 0;
    for (int start = 0; start < kItem * kItem; ++start) {
      if (labels[static_cast<std::size_t>(start)] != 0 || (pixels[start] >> 24) < 100) continue;
      labels[static_cast<std::size_t>(start)] = ++blobs;
      queue.push_back(start);
      while (!queue.empty()) {
        const int p = queue.front();
        queue.pop_front();
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int x = p % kItem + dx, y = p / kItem + dy, q = y * kItem + x;
            if (x < 0 || y < 0 || x >= kItem || y >= kItem || (pixels[q] >> 24) < 100) continue;
            if (labels[static_cast<std::size_t>(q)] != 0) continue;
            labels[static_cast<std::size_t>(q)] = blobs;
            queue.push_back(q);
          }
      }
    }
    benchmark::DoNotOptimize(blobs);
  }
}

BENCHMARK(BM_SoftwareDarkening)->Name("Ours/SoftwareDarkening")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PixmanDarkening)->Name("Pixman/Darkening")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DarkFrame, direct3d, true, "<root/>")->Name("Ours/DarkFrame3D")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DarkFrame, direct3d_picture, true, "<root><lighting-spot draw_by_mesh=\"false\"/></root>")
    ->Name("Ours/DarkFrame3DPicture")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DarkFrame, software, false, "<root/>")->Name("Ours/DarkFrameSoftware")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContourTrace)->Name("Ours/ContourTrace256")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BreadthFirstLabelling)->Name("Reference/BreadthFirstLabelling256")->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return RunWithRatios(argc, argv,
                       {{"Ours/SoftwareDarkening", "Pixman/Darkening"},
                        {"Ours/DarkFrame3D", "Ours/DarkFrameSoftware"},
                        {"Ours/DarkFrame3DPicture", "Ours/DarkFrameSoftware"},
                        {"Ours/ContourTrace256", "Reference/BreadthFirstLabelling256"}});
}
