// The in-memory image blitters against pixman on the same work, full frame
// 1024 × 768: an alpha blit of a sprite sheet (8888 onto an opaque X888
// canvas), an additive blit, a solid fill, a filtered stretch (512 × 384 to the
// whole frame) and a rotated, filtered blit; and a frame of typical drawing (an
// opaque background, 150 sprites of 64 × 64, 40 translucent panels). pixman
// gets the same pixels premultiplied, as it wants them, and composites with
// OVER or ADD onto x8r8g8b8, bilinear where ours filters.
//
// The same work on a 5-6-5 surface image of the DirectDraw display (surface
// only, as the screen is) against pixman compositing onto r5g6b5: the alpha
// and additive blits, the solid fill, the nearest-pixel stretch and the
// rotated blit.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/DDImage.hpp"
#include "engine/DDInterface.hpp"
#include "engine/MemoryImage.hpp"
#include "platform/direct_draw.hpp"
#include "ratio_reporter.hpp"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr double kAngle = 20 * 3.14159265358979 / 180;

// Soft-edged discs on a transparent ground, as sprite sheets are: opaque
// middles, translucent rims, transparent gaps.
std::vector<std::uint32_t> SpriteSheet(int width, int height, int cell) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const double dx = x % cell - cell / 2.0 + 0.5, dy = y % cell - cell / 2.0 + 0.5;
      const double edge = cell * 0.45 - std::sqrt(dx * dx + dy * dy);
      const auto alpha = static_cast<std::uint32_t>(std::clamp(edge * 64, 0.0, 255.0));
      pixels[static_cast<std::size_t>(y) * width + x] =
          alpha << 24 | static_cast<std::uint32_t>(x & 0xFF) << 16 | static_cast<std::uint32_t>(y & 0xFF) << 8 |
          static_cast<std::uint32_t>((x ^ y) & 0xFF);
    }
  return pixels;
}

std::vector<std::uint32_t> Premultiplied(const std::vector<std::uint32_t>& pixels) {
  std::vector<std::uint32_t> result;
  result.reserve(pixels.size());
  for (std::uint32_t p : pixels) {
    const std::uint32_t a = p >> 24;
    auto scale = [a](std::uint32_t c) { return (c * a + 127) / 255; };
    result.push_back(a << 24 | scale(p >> 16 & 0xFF) << 16 | scale(p >> 8 & 0xFF) << 8 | scale(p & 0xFF));
  }
  return result;
}

std::unique_ptr<Kite::MemoryImage> Image(int width, int height, const std::vector<std::uint32_t>& pixels) {
  auto image = std::make_unique<Kite::MemoryImage>(nullptr);
  image->SetBits(pixels.data(), width, height, true);
  return image;
}

// The same pixels on both sides: our straight-alpha image and pixman's
// premultiplied copy.
struct Picture {
  Picture(int width, int height, const std::vector<std::uint32_t>& pixels)
      : width(width), height(height), ours(Image(width, height, pixels)), premultiplied(Premultiplied(pixels)),
        theirs(pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, premultiplied.data(), width * 4)) {}
  ~Picture() { pixman_image_unref(theirs); }
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  int width, height;
  std::unique_ptr<Kite::MemoryImage> ours;
  std::vector<std::uint32_t> premultiplied;
  pixman_image_t* theirs;
};

struct Fixture {
  Fixture()
      : sheet(kWidth, kHeight, SpriteSheet(kWidth, kHeight, 64)),
        small(kWidth / 2, kHeight / 2, SpriteSheet(kWidth / 2, kHeight / 2, 48)),
        sprite(64, 64, SpriteSheet(64, 64, 64)),
        background(kWidth, kHeight, std::vector<std::uint32_t>(kWidth * kHeight, 0xFF3A6EA5)),
        canvas(Image(kWidth, kHeight, std::vector<std::uint32_t>(kWidth * kHeight, 0xFF204060))),
        screen(kWidth * kHeight, 0xFF204060),
        theirScreen(pixman_image_create_bits(PIXMAN_x8r8g8b8, kWidth, kHeight, screen.data(), kWidth * 4)) {
    canvas->SetAlphaFlags(false, false);  // the screen is opaque
  }
  ~Fixture() { pixman_image_unref(theirScreen); }

  Picture sheet, small, sprite, background;
  std::unique_ptr<Kite::MemoryImage> canvas;
  std::vector<std::uint32_t> screen;
  pixman_image_t* theirScreen;
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

const Kite::Rect kFrame(0, 0, kWidth, kHeight);

// A 5-6-5 display without a window, its screen-sized surface image, and the
// sprite sheets as images of that display; pixman's r5g6b5 screen beside it.
struct Surface565 {
  Surface565() {
    platform::display_driver().desktop_bits = 16;
    platform::display_driver().sixteen_bit_555 = false;
    platform::DirectDrawCreate(nullptr, &display.mDD, nullptr);
    display.mRGBBits = 16;
    display.SetChannelMasks(0xF800, 0x07E0, 0x001F);
    Kite::gDisplayRedHigh = true;
    screen = Make(kWidth, kHeight, std::vector<std::uint32_t>(kWidth * kHeight, 0xFF204060));
    screen->mWantSurface = true;
    screen->DropBits();  // the pixels live on the surface only, as the screen's do
    sheet = Make(kWidth, kHeight, SpriteSheet(kWidth, kHeight, 64));
    small = Make(kWidth / 2, kHeight / 2, SpriteSheet(kWidth / 2, kHeight / 2, 48));
    theirScreen = pixman_image_create_bits(PIXMAN_r5g6b5, kWidth, kHeight,
                                           reinterpret_cast<std::uint32_t*>(pixels.data()), kWidth * 2);
  }
  ~Surface565() {
    pixman_image_unref(theirScreen);
    screen.reset();
    sheet.reset();
    small.reset();
  }

  std::unique_ptr<Kite::DDImage> Make(int width, int height, const std::vector<std::uint32_t>& bits) {
    auto image = std::make_unique<Kite::DDImage>(&display);
    image->SetBits(bits.data(), width, height, true);
    return image;
  }

  Kite::DDInterface display{nullptr};
  std::unique_ptr<Kite::DDImage> screen, sheet, small;
  std::vector<std::uint16_t> pixels = std::vector<std::uint16_t>(kWidth * kHeight, 0x2208);
  pixman_image_t* theirScreen = nullptr;
};

Surface565& Shared565() {
  static Surface565 surface;
  return surface;
}

void SetRate(benchmark::State& state) {
  state.counters["Mpix/s"] = benchmark::Counter(kWidth * kHeight / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

template <class Draw>
void Run(benchmark::State& state, Draw draw) {
  for (auto _ : state) {
    draw();
    benchmark::ClobberMemory();
  }
  SetRate(state);
}

pixman_transform_t Transform(double scale, double angle) {
  // Destination to source: rotate about the frame's centre, then scale.
  pixman_f_transform_t f;
  pixman_f_transform_init_identity(&f);
  pixman_f_transform_translate(&f, nullptr, -kWidth / 2.0, -kHeight / 2.0);
  pixman_f_transform_rotate(&f, nullptr, std::cos(angle), std::sin(angle));
  pixman_f_transform_scale(&f, nullptr, scale, scale);
  pixman_f_transform_translate(&f, nullptr, kWidth * scale / 2.0, kHeight * scale / 2.0);
  pixman_transform_t t;
  pixman_transform_from_pixman_f_transform(&t, &f);
  return t;
}

void PixmanTransformed(benchmark::State& state, Picture& source, double scale, double angle,
                       pixman_image_t* screen = nullptr, pixman_filter_t filter = PIXMAN_FILTER_BILINEAR) {
  if (screen == nullptr) screen = Shared().theirScreen;
  const pixman_transform_t transform = Transform(scale, angle);
  pixman_image_set_transform(source.theirs, &transform);
  pixman_image_set_filter(source.theirs, filter, nullptr, 0);
  Run(state, [&] {
    pixman_image_composite32(PIXMAN_OP_OVER, source.theirs, nullptr, screen, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
  });
  pixman_image_set_transform(source.theirs, nullptr);
  pixman_image_set_filter(source.theirs, PIXMAN_FILTER_NEAREST, nullptr, 0);
}

// The sprite sheet over the whole frame.
void OursBlit(benchmark::State& state, int drawMode) {
  Fixture& f = Shared();
  Run(state, [&] { f.canvas->Blt(f.sheet.ours.get(), 0, 0, kFrame, Kite::Color::White, drawMode); });
}

void PixmanComposite(benchmark::State& state, pixman_op_t op, pixman_image_t* screen = nullptr) {
  Fixture& f = Shared();
  if (screen == nullptr) screen = f.theirScreen;
  Run(state, [&] {
    pixman_image_composite32(op, f.sheet.theirs, nullptr, screen, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
  });
}

void SurfaceBlit(benchmark::State& state, int drawMode) {
  Surface565& s = Shared565();
  Run(state, [&] { s.screen->Blt(s.sheet.get(), 0, 0, kFrame, Kite::Color::White, drawMode); });
}

// A frame: the background, 150 sprites, 40 translucent panels.
template <class Blit, class Fill>
void DrawFrame(Blit blit, Fill fill) {
  blit(-1, 0, 0);
  for (int i = 0; i < 150; ++i) blit(i, (i * 97) % (kWidth - 64), (i * 61) % (kHeight - 64));
  for (int i = 0; i < 40; ++i) fill((i * 53) % (kWidth - 200), (i * 31) % (kHeight - 60), 200, 60);
}

// Ours and pixman take turns, kRounds times each, so that both meet the same
// load on a shared machine; the ratio takes each side's fastest round.
constexpr int kRounds = 5;

struct Pair {
  std::string name;
  void (*ours)(benchmark::State&);
  void (*theirs)(benchmark::State&);
};

void RegisterInTurns(const std::vector<Pair>& pairs) {
  for (int round = 0; round < kRounds; ++round)
    for (const Pair& pair : pairs) {
      benchmark::RegisterBenchmark(("Ours/" + pair.name).c_str(), pair.ours);
      benchmark::RegisterBenchmark(("Pixman/" + pair.name).c_str(), pair.theirs);
    }
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<Pair> pairs = {
      {"AlphaBlit", [](benchmark::State& state) { OursBlit(state, 0); },
       [](benchmark::State& state) { PixmanComposite(state, PIXMAN_OP_OVER); }},
      {"AdditiveBlit", [](benchmark::State& state) { OursBlit(state, 1); },
       [](benchmark::State& state) { PixmanComposite(state, PIXMAN_OP_ADD); }},
      {"SolidFill",
       [](benchmark::State& state) {
         Fixture& f = Shared();
         Run(state, [&] { f.canvas->FillRect(kFrame, Kite::Color(30, 60, 90), 0); });
       },
       [](benchmark::State& state) {
         Fixture& f = Shared();
         Run(state, [&] { pixman_fill(f.screen.data(), kWidth, 32, 0, 0, kWidth, kHeight, 0xFF1E3C5A); });
       }},
      {"StretchFiltered",
       [](benchmark::State& state) {
         Fixture& f = Shared();
         const Kite::Rect source(0, 0, kWidth / 2, kHeight / 2);
         Run(state,
             [&] { f.canvas->StretchBlt(f.small.ours.get(), kFrame, source, kFrame, Kite::Color::White, 0, false); });
       },
       [](benchmark::State& state) { PixmanTransformed(state, Shared().small, 0.5, 0); }},
      {"Rotated",
       [](benchmark::State& state) {
         Fixture& f = Shared();
         Run(state, [&] {
           f.canvas->BltRotated(f.sheet.ours.get(), 0, 0, kFrame, kFrame, Kite::Color::White, 0, kAngle,
                                kWidth / 2.0f, kHeight / 2.0f);
         });
       },
       [](benchmark::State& state) { PixmanTransformed(state, Shared().sheet, 1, kAngle); }},
      {"Frame",
       [](benchmark::State& state) {
         Fixture& f = Shared();
         Run(state, [&] {
           DrawFrame(
               [&](int i, int x, int y) {
                 Kite::MemoryImage* image = i < 0 ? f.background.ours.get() : f.sprite.ours.get();
                 f.canvas->Blt(image, x, y, Kite::Rect(0, 0, image->mWidth, image->mHeight), Kite::Color::White, 0);
               },
               [&](int x, int y, int w, int h) {
                 f.canvas->FillRect(Kite::Rect(x, y, w, h), Kite::Color(0, 0, 0, 96), 0);
               });
         });
       },
       [](benchmark::State& state) {
         Fixture& f = Shared();
         const pixman_color_t shade = {0, 0, 0, 96 * 257};
         pixman_image_t* solid = pixman_image_create_solid_fill(&shade);
         Run(state, [&] {
           DrawFrame(
               [&](int i, int x, int y) {
                 Picture& p = i < 0 ? f.background : f.sprite;
                 pixman_image_composite32(PIXMAN_OP_OVER, p.theirs, nullptr, f.theirScreen, 0, 0, 0, 0, x, y, p.width,
                                          p.height);
               },
               [&](int x, int y, int w, int h) {
                 pixman_image_composite32(PIXMAN_OP_OVER, solid, nullptr, f.theirScreen, 0, 0, 0, 0, x, y, w, h);
               });
         });
         pixman_image_unref(solid);
       }},
      {"Surface565AlphaBlit", [](benchmark::State& state) { SurfaceBlit(state, 0); },
       [](benchmark::State& state) { PixmanComposite(state, PIXMAN_OP_OVER, Shared565().theirScreen); }},
      {"Surface565AdditiveBlit", [](benchmark::State& state) { SurfaceBlit(state, 1); },
       [](benchmark::State& state) { PixmanComposite(state, PIXMAN_OP_ADD, Shared565().theirScreen); }},
      {"Surface565SolidFill",
       [](benchmark::State& state) {
         Surface565& s = Shared565();
         Run(state, [&] { s.screen->FillRect(kFrame, Kite::Color(30, 60, 90), 0); });
       },
       [](benchmark::State& state) {
         Surface565& s = Shared565();
         Run(state, [&] {
           pixman_fill(reinterpret_cast<std::uint32_t*>(s.pixels.data()), kWidth / 2, 16, 0, 0, kWidth, kHeight,
                       0x19E7);
         });
       }},
      {"Surface565StretchNearest",
       [](benchmark::State& state) {
         Surface565& s = Shared565();
         const Kite::Rect source(0, 0, kWidth / 2, kHeight / 2);
         Run(state, [&] { s.screen->StretchBlt(s.small.get(), kFrame, source, kFrame, Kite::Color::White, 0, true); });
       },
       [](benchmark::State& state) {
         PixmanTransformed(state, Shared().small, 0.5, 0, Shared565().theirScreen, PIXMAN_FILTER_NEAREST);
       }},
      {"Surface565Rotated",
       [](benchmark::State& state) {
         Surface565& s = Shared565();
         Run(state, [&] {
           s.screen->BltRotated(s.sheet.get(), 0, 0, kFrame, kFrame, Kite::Color::White, 0, kAngle, kWidth / 2.0f,
                                kHeight / 2.0f);
         });
       },
       [](benchmark::State& state) { PixmanTransformed(state, Shared().sheet, 1, kAngle, Shared565().theirScreen); }},
  };
  RegisterInTurns(pairs);

  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (const Pair& pair : pairs) reporter.PrintRatio("Ours/" + pair.name, "Pixman/" + pair.name);
  benchmark::Shutdown();
  return 0;
}
