// Text against pixman on the same work: 24 lines of coloured text in an
// installed system font (DejaVu through fontconfig), drawn onto an opaque
// in-memory image and onto the 32-bit screen surface of the DirectDraw display.
// pixman gets its fastest equivalent: each glyph's coverage as an a8 mask over
// its ink, composited with OVER from a solid colour onto x8r8g8b8 at the places
// our layout gives (worked out once, outside the timing). The same text drawn
// white shows what the tint costs.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/DDImage.hpp"
#include "engine/DDInterface.hpp"
#include "engine/FontData.hpp"
#include "engine/Graphics.hpp"
#include "engine/ImageFont.hpp"
#include "engine/MemoryImage.hpp"
#include "engine/SysFont.hpp"
#include "platform/direct_draw.hpp"
#include "ratio_reporter.hpp"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kLines = 24;
constexpr std::uint32_t kGround = 0xFF204060;
const Kite::Color kInk(250, 214, 96);

std::wstring Line(int index) {
  static const wchar_t* const words[] = {L"Sunny",  L"beach",  L"resort", L"guests", L"order",  L"cool",
                                         L"drinks", L"towels", L"and",    L"shade,", L"coins",  L"pile",
                                         L"up!",    L"Level",  L"42:",    L"Wave",   L"fast;",  L"Queue"};
  std::wstring text;
  for (int word = 0; text.size() < 64; ++word) text += std::wstring(words[(index * 7 + word * 5) % 18]) + L" ";
  return text;
}

// Where a glyph lands and the mask pixman composites there.
struct Placed {
  pixman_image_t* mask;
  int x, y, width, height;
};

// The font, the lines, and pixman's masks and places for them.
struct Text {
  Text() : font("DejaVu Sans", 12, false, false, false) {
    Kite::MemoryImage probe;
    probe.Create(8, 8);
    Kite::Graphics g(&probe);
    font.DrawString(&g, 0, 0, L" ", kInk, Kite::Rect());  // builds the glyph sheet
    for (int i = 0; i < kLines; ++i) lines.push_back(Line(i));
    Kite::ImageFont& glyphs = *font.mGlyphFont;
    const Kite::ActiveFontLayer& active = glyphs.mActiveLayers.front();
    const Kite::FontLayer& layer = *active.mLayer;
    auto* sheet = static_cast<Kite::MemoryImage*>(active.mImage);
    for (int i = 0; i < kLines; ++i) {
      int penX = 8;
      const int baseline = Baseline(i);
      for (wchar_t c : lines[i]) {
        const auto code = static_cast<std::uint16_t>(c);
        const Kite::CharData& data = *layer.FindChar(code);
        const Kite::Rect ink = active.GlyphRect(code);
        if (ink.width > 0 && ink.height > 0)
          placed.push_back({Mask(*sheet, code, ink), penX + layer.mOffset.x + data.mOffset.x,
                            baseline + layer.mOffset.y + data.mOffset.y - layer.mAscent, ink.width, ink.height});
        penX += data.mWidth;
      }
    }
  }
  ~Text() {
    for (auto& [code, mask] : masks) pixman_image_unref(mask.image);
  }
  Text(const Text&) = delete;
  Text& operator=(const Text&) = delete;

  static int Baseline(int line) { return 24 + line * 30; }

  void DrawOurs(Kite::Image* canvas, const Kite::Color& colour = kInk) {
    Kite::Graphics g(canvas);
    g.SetFont(&font);
    g.SetColor(colour);
    for (int i = 0; i < kLines; ++i) g.DrawString(lines[i], 8, Baseline(i));
  }

  void DrawTheirs(pixman_image_t* screen) const {
    for (const Placed& p : placed)
      pixman_image_composite32(PIXMAN_OP_OVER, solid, p.mask, screen, 0, 0, 0, 0, p.x, p.y, p.width, p.height);
  }

  pixman_image_t* Mask(Kite::MemoryImage& sheet, std::uint16_t code, const Kite::Rect& ink) {
    auto found = masks.find(code);
    if (found != masks.end()) return found->second.image;
    const int stride = (ink.width + 3) / 4 * 4;
    std::vector<std::uint8_t> alpha(static_cast<std::size_t>(stride) * ink.height);
    const std::uint32_t* bits = sheet.GetBits();
    for (int y = 0; y < ink.height; ++y)
      for (int x = 0; x < ink.width; ++x)
        alpha[static_cast<std::size_t>(y) * stride + x] =
            static_cast<std::uint8_t>(bits[static_cast<std::size_t>(ink.y + y) * sheet.mWidth + ink.x + x] >> 24);
    GlyphMask& mask = masks[code];
    mask.alpha = std::move(alpha);
    mask.image = pixman_image_create_bits(PIXMAN_a8, ink.width, ink.height,
                                          reinterpret_cast<std::uint32_t*>(mask.alpha.data()), stride);
    return mask.image;
  }

  struct GlyphMask {
    std::vector<std::uint8_t> alpha;
    pixman_image_t* image = nullptr;
  };

  Kite::SysFont font;
  std::vector<std::wstring> lines;
  std::map<std::uint16_t, GlyphMask> masks;
  std::vector<Placed> placed;
  const pixman_color_t ink = {static_cast<std::uint16_t>(kInk.red * 257), static_cast<std::uint16_t>(kInk.green * 257),
                              static_cast<std::uint16_t>(kInk.blue * 257), 0xFFFF};
  pixman_image_t* solid = pixman_image_create_solid_fill(&ink);
};

Text& SharedText() {
  static Text text;
  return text;
}

// pixman's x8r8g8b8 screen.
struct TheirScreen {
  TheirScreen()
      : image(pixman_image_create_bits(PIXMAN_x8r8g8b8, kWidth, kHeight, pixels.data(), kWidth * 4)) {}
  ~TheirScreen() { pixman_image_unref(image); }
  TheirScreen(const TheirScreen&) = delete;
  TheirScreen& operator=(const TheirScreen&) = delete;

  std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(kWidth * kHeight, kGround);
  pixman_image_t* image;
};

// An opaque in-memory canvas.
std::unique_ptr<Kite::MemoryImage> Canvas() {
  auto canvas = std::make_unique<Kite::MemoryImage>(nullptr);
  const std::vector<std::uint32_t> ground(kWidth * kHeight, kGround);
  canvas->SetBits(ground.data(), kWidth, kHeight, true);
  return canvas;
}

// A 32-bit display without a window and its screen-sized surface image, whose
// pixels live on the surface only, as the screen's do.
struct Surface32 {
  Surface32() {
    platform::display_driver().desktop_bits = 32;
    platform::DirectDrawCreate(nullptr, &display.mDD, nullptr);
    display.mRGBBits = 32;
    display.SetChannelMasks(0xFF0000, 0xFF00, 0xFF);
    Kite::gDisplayRedHigh = true;
    screen = std::make_unique<Kite::DDImage>(&display);
    const std::vector<std::uint32_t> ground(kWidth * kHeight, kGround);
    screen->SetBits(ground.data(), kWidth, kHeight, true);
    screen->mWantSurface = true;
    screen->DropBits();
  }
  ~Surface32() { screen.reset(); }
  Surface32(const Surface32&) = delete;
  Surface32& operator=(const Surface32&) = delete;

  Kite::DDInterface display{nullptr};
  std::unique_ptr<Kite::DDImage> screen;
};

template <class Draw>
void Run(benchmark::State& state, Draw draw) {
  for (auto _ : state) {
    draw();
    benchmark::ClobberMemory();
  }
  state.counters["glyphs"] = static_cast<double>(SharedText().placed.size());
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("Ours/MemoryImageText", [](benchmark::State& state) {
    auto canvas = Canvas();
    Run(state, [&] { SharedText().DrawOurs(canvas.get()); });
  });
  benchmark::RegisterBenchmark("Pixman/MemoryImageText", [](benchmark::State& state) {
    TheirScreen screen;
    Run(state, [&] { SharedText().DrawTheirs(screen.image); });
  });
  benchmark::RegisterBenchmark("Ours/ScreenSurfaceText", [](benchmark::State& state) {
    static Surface32 surface;
    Run(state, [&] { SharedText().DrawOurs(surface.screen.get()); });
  });
  benchmark::RegisterBenchmark("Pixman/ScreenSurfaceText", [](benchmark::State& state) {
    TheirScreen screen;
    Run(state, [&] { SharedText().DrawTheirs(screen.image); });
  });
  // The same text in white, which needs no tint: coloured text should cost no more.
  benchmark::RegisterBenchmark("Ours/MemoryImageWhiteText", [](benchmark::State& state) {
    auto canvas = Canvas();
    Run(state, [&] { SharedText().DrawOurs(canvas.get(), Kite::Color::White); });
  });
  benchmark::RegisterBenchmark("Ours/ScreenSurfaceWhiteText", [](benchmark::State& state) {
    static Surface32 surface;
    Run(state, [&] { SharedText().DrawOurs(surface.screen.get(), Kite::Color::White); });
  });
  return RunWithRatios(argc, argv,
                       {{"Ours/MemoryImageText", "Pixman/MemoryImageText"},
                        {"Ours/ScreenSurfaceText", "Pixman/ScreenSurfaceText"},
                        {"Ours/MemoryImageText", "Ours/MemoryImageWhiteText"},
                        {"Ours/ScreenSurfaceText", "Ours/ScreenSurfaceWhiteText"}});
}
