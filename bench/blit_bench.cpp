// The image blitters against pixman on the same work, each side given the
// pixel formats it would pick for the result: opaque pictures as x8r8g8b8
// (copied with SRC), translucent ones premultiplied a8r8g8b8 (OVER, ADD),
// bilinear where ours filters, and transformed draws cut to the pixels our
// draw covers.
//
// The scene: a typical frame on the 32-bit screen surface the game draws on,
// an opaque 1024 × 768 background, 200 separate alpha sprites, rotated images
// and filtered stretches, timed whole and part by part.
//
// In-memory images, full frame 1024 × 768: an alpha blit of a sprite sheet
// (8888 onto an opaque canvas), an additive blit, a solid fill, a filtered
// stretch (512 × 384 to the whole frame), a rotated, filtered blit, and a
// frame of an opaque background, 150 sprites of 64 × 64 and 40 translucent
// panels.
//
// A 5-6-5 surface image of the DirectDraw display (surface only, as the screen
// is) against pixman compositing onto r5g6b5: the alpha and additive blits,
// the solid fill, the nearest-pixel stretch and the rotated blit.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/DDImage.hpp"
#include "engine/DDInterface.hpp"
#include "engine/MemoryImage.hpp"
#include "platform/direct_draw.hpp"
#include "ratio_reporter.hpp"

namespace {

// Both sizes are even, and some cases rely on it: half-size sources are kWidth / 2 by kHeight / 2,
// and a 5-6-5 row of 1024 pixels is handed to pixman_fill as 512 words of 32 bits.
constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr double kAngle = 20 * 3.14159265358979 / 180;
const Kite::Rect kFrame(0, 0, kWidth, kHeight);

// Soft-edged discs on a transparent ground, as sprite sheets are: opaque
// middles, translucent rims, transparent gaps.
std::vector<std::uint32_t> SpriteSheet(int width, int height, int cell) {
  // The cast comes before the multiplication, so the pixel count is worked out in size_t, not in
  // int.
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Measured from the pixel's centre to the cell's centre: in a cell of 64 the offsets run
      // from -31.5 to 31.5, so the disc is symmetrical.
      const double dx = x % cell - cell / 2.0 + 0.5, dy = y % cell - cell / 2.0 + 0.5;
      const double edge = cell * 0.45 - std::sqrt(dx * dx + dy * dy);
      // Alpha rises by 64 for each pixel inward from the disc's edge, so the rim is about 4 pixels
      // wide: an edge of 2 gives 128, 4 or more gives 255. The clamp must come before the cast, as
      // converting a negative double to an unsigned type is undefined.
      const auto alpha = static_cast<std::uint32_t>(std::clamp(edge * 64, 0.0, 255.0));
      // The colour is stored at full strength even where alpha is 0, since these are
      // straight-alpha pixels; Premultiplied scales it down for pixman.
      pixels[static_cast<std::size_t>(y) * width + x] =
          alpha << 24 | static_cast<std::uint32_t>(x & 0xFF) << 16 | static_cast<std::uint32_t>(y & 0xFF) << 8 |
          static_cast<std::uint32_t>((x ^ y) & 0xFF);
    }
  return pixels;
}

// An opaque picture with some variety, as a painted background has.
std::vector<std::uint32_t> Backdrop(int width, int height) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
  // Red and green stay below 255 because x < width and y < height: at x = 1023 of 1024 red is 254.
  // Neither can spill into the neighbouring channel.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      pixels[static_cast<std::size_t>(y) * width + x] = 0xFF000000u | static_cast<std::uint32_t>(x * 255 / width) << 16 |
                                                        static_cast<std::uint32_t>(y * 255 / height) << 8 | 0x60;
  return pixels;
}

// Takes straight-alpha pixels and multiplies each colour by alpha / 255, leaving alpha itself
// alone. Input that is already premultiplied would be darkened a second time.
std::vector<std::uint32_t> Premultiplied(const std::vector<std::uint32_t>& pixels) {
  std::vector<std::uint32_t> result;
  result.reserve(pixels.size());
  for (std::uint32_t p : pixels) {
    const std::uint32_t a = p >> 24;
    // Adding 127 before the division rounds to the nearest value: c = 200 at a = 128 gives 25727 /
    // 255 = 100. At a = 255 the colour comes back unchanged, at a = 0 it becomes 0.
    auto scale = [a](std::uint32_t c) { return (c * a + 127) / 255; };
    result.push_back(a << 24 | scale(p >> 16 & 0xFF) << 16 | scale(p >> 8 & 0xFF) << 8 | scale(p & 0xFF));
  }
  return result;
}

bool Opaque(const std::vector<std::uint32_t>& pixels) {
  return std::all_of(pixels.begin(), pixels.end(), [](std::uint32_t p) { return p >> 24 == 255; });
}

// pixman's copy of the pixels: x8r8g8b8 when every pixel is opaque (the same
// result, and pixman's fastest form), else premultiplied a8r8g8b8.
struct Theirs {
  // pixman does not copy the bits it is given: image reads straight from premultiplied, which must
  // therefore keep its storage for as long as image lives. The row stride is in bytes, hence width
  // * 4.
  Theirs(int width, int height, const std::vector<std::uint32_t>& pixels)
      : width(width), height(height), opaque(Opaque(pixels)), premultiplied(Premultiplied(pixels)),
        image(pixman_image_create_bits(opaque ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8, width, height,
                                       premultiplied.data(), width * 4)) {}
  // The destructor's body runs before the members are destroyed, so the image is released while
  // its pixels still exist.
  ~Theirs() { pixman_image_unref(image); }
  // A copy would hold the same image pointer and release it twice. With copying deleted there is
  // no move either, so containers hold a Theirs through a unique_ptr.
  Theirs(const Theirs&) = delete;
  Theirs& operator=(const Theirs&) = delete;

  // SRC for an opaque picture, which pixman copies; else OVER.
  void Over(pixman_image_t* screen, int x, int y) const {
    // x and y may be negative or reach past the screen; pixman cuts the draw to the destination.
    pixman_image_composite32(opaque ? PIXMAN_OP_SRC : PIXMAN_OP_OVER, image, nullptr, screen, 0, 0, 0, 0, x, y, width,
                             height);
  }

  // The order of declaration is the order of initialisation: image is built from opaque and
  // premultiplied, so it has to stay last.
  int width, height;
  bool opaque;
  std::vector<std::uint32_t> premultiplied;
  pixman_image_t* image;
};

std::unique_ptr<Kite::MemoryImage> Image(int width, int height, const std::vector<std::uint32_t>& pixels) {
  auto image = std::make_unique<Kite::MemoryImage>(nullptr);
  image->SetBits(pixels.data(), width, height, true);
  return image;
}

// The same pixels on both sides: our straight-alpha image and pixman's copy.
struct Picture {
  Picture(int width, int height, const std::vector<std::uint32_t>& pixels)
      : width(width), height(height), ours(Image(width, height, pixels)), theirs(width, height, pixels) {}

  int width, height;
  std::unique_ptr<Kite::MemoryImage> ours;
  Theirs theirs;
};

// The rotated draw's pixels: those whose centres lie inside the source
// rectangle turned by angle about (centerX, centerY) and placed at (x, y), as
// BltRotated maps it, one box a row, cut to the clip.
struct Rotation {
  // (x, y) is where the source's top left corner lands when the angle is 0; the centre is given in
  // source coordinates, not screen ones. The angle is in radians, and a positive one turns the
  // picture anticlockwise on a screen whose y points down.
  float x, y, centerX, centerY;
  int width, height;
  double angle;
};

// Finds, for each row of the clip, where a line through the pixel centres enters and leaves the
// turned rectangle. The rectangle is convex, so the leftmost and rightmost crossings bound a
// single run. The caller owns the region and must release it with pixman_region32_fini.
pixman_region32_t CoveredRegion(const Rotation& r, const Kite::Rect& clip) {
  const double c = std::cos(r.angle), s = std::sin(r.angle);
  double corners[4][2];
  const double w = r.width, h = r.height;
  const double source[4][2] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
  for (int i = 0; i < 4; ++i) {
    const double px = source[i][0] - r.centerX, py = source[i][1] - r.centerY;
    // At 90 degrees c = 0 and s = 1, so a point 10 to the right of the centre moves to 10 above
    // it. RotationTransform must undo exactly this mapping, or pixman would draw other texels than
    // the region was cut for.
    corners[i][0] = r.centerX + px * c + py * s + r.x;
    corners[i][1] = r.centerY + py * c - px * s + r.y;
  }
  std::vector<pixman_box32_t> boxes;
  for (int y = clip.y; y < clip.y + clip.height; ++y) {
    const double line = y + 0.5;
    // A row that meets no edge keeps these values, which makes first larger than last below, so no
    // box is added. They also fit in an int, which keeps the casts defined.
    double left = 1e9, right = -1e9;
    for (int i = 0; i < 4; ++i) {
      const double* a = corners[i];
      const double* b = corners[(i + 1) % 4];
      // Only an edge with its ends on different sides of the line is crossed. This also skips
      // horizontal edges, so the division below is never by zero, and a corner lying exactly on
      // the line is put on one side for both of its edges.
      if ((a[1] <= line) == (b[1] <= line)) continue;
      const double at = a[0] + (line - a[1]) * (b[0] - a[0]) / (b[1] - a[1]);
      left = std::min(left, at);
      right = std::max(right, at);
    }
    // Pixel x belongs to the row when its centre, x + 0.5, lies between left and right: 10.2 to
    // 13.7 gives ceil(9.7) = 10 to floor(13.2) = 13.
    const int first = std::max(clip.x, static_cast<int>(std::ceil(left - 0.5)));
    const int last = std::min(clip.x + clip.width - 1, static_cast<int>(std::floor(right - 0.5)));
    // A pixman box excludes its right and bottom edges, hence the + 1 on both.
    if (first <= last) boxes.push_back({first, y, last + 1, y + 1});
  }
  pixman_region32_t region;
  // The region keeps its own copy of the boxes, so the vector may go out of scope. Returning the
  // struct by value hands that memory on, and just one of its copies may be released.
  pixman_region32_init_rects(&region, boxes.data(), static_cast<int>(boxes.size()));
  return region;
}

// Destination to source: the inverse of the rotation, then the scale.
pixman_transform_t RotationTransform(const Rotation& r, double scale) {
  // pixman asks for the source point of each screen pixel, so the steps run backwards from the
  // draw: the turning point goes to the origin, the turn is undone, the centre is put back, and
  // the result is scaled. Scaling comes last because the centre is in unscaled units: with scale
  // 0.5 and no turn, screen point (1024, 768) reads source point (512, 384).
  pixman_f_transform_t f;
  pixman_f_transform_init_identity(&f);
  pixman_f_transform_translate(&f, nullptr, -(r.x + r.centerX), -(r.y + r.centerY));
  pixman_f_transform_rotate(&f, nullptr, std::cos(r.angle), std::sin(r.angle));
  pixman_f_transform_translate(&f, nullptr, r.centerX, r.centerY);
  pixman_f_transform_scale(&f, nullptr, scale, scale);
  pixman_transform_t t;
  pixman_transform_from_pixman_f_transform(&t, &f);
  return t;
}

// pixman's composite of a transformed picture over the screen's given pixels,
// the transform and filter set on the picture for the call only.
void CompositeTransformed(pixman_image_t* source, pixman_image_t* screen, const pixman_transform_t& transform,
                          pixman_filter_t filter, pixman_region32_t* covered) {
  // The transform expects screen coordinates, so the composite below passes the box's corner both
  // as source and as destination position. Passing 0, 0 as the source would shift the picture by
  // that corner.
  pixman_image_set_transform(source, &transform);
  pixman_image_set_filter(source, filter, nullptr, 0);
  // The clip is set on the screen, not on the source: the composite covers the region's bounding
  // box, and the clip holds it to the rows' actual runs.
  pixman_image_set_clip_region32(screen, covered);
  const pixman_box32_t* box = pixman_region32_extents(covered);
  pixman_image_composite32(PIXMAN_OP_OVER, source, nullptr, screen, box->x1, box->y1, 0, 0, box->x1, box->y1,
                           box->x2 - box->x1, box->y2 - box->y1);
  // The screen and the pictures are shared by other cases, so the state is put back; a clip left
  // behind would cut every later draw on this screen.
  pixman_image_set_clip_region32(screen, nullptr);
  pixman_image_set_transform(source, nullptr);
  pixman_image_set_filter(source, PIXMAN_FILTER_NEAREST, nullptr, 0);
}

void SetRate(benchmark::State& state) {
  // The rate counts a full frame of 786,432 pixels per iteration, however many the draw touches: 1
  // ms per iteration shows as about 786 Mpix/s. It is comparable between the two sides of a case,
  // but not as a fill rate between cases.
  state.counters["Mpix/s"] = benchmark::Counter(kWidth * kHeight / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

template <class Draw>
void Run(benchmark::State& state, Draw draw) {
  // The destination is not cleared between iterations, so each draw lands on the result of the one
  // before. ClobberMemory makes the compiler treat the pixels as read, so the writes cannot be
  // dropped.
  for (auto _ : state) {
    draw();
    benchmark::ClobberMemory();
  }
  SetRate(state);
}

// A display without a window in the given depth, whose images get surfaces in
// its format.
struct Display {
  Display(int bits, std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
    // These settings belong to the driver, not to this object, so the Display built last leaves
    // its depth there.
    platform::display_driver().desktop_bits = bits;
    platform::display_driver().sixteen_bit_555 = false;
    platform::DirectDrawCreate(nullptr, &display.mDD, nullptr);
    display.mRGBBits = static_cast<std::uint32_t>(bits);
    display.SetChannelMasks(red, green, blue);
    Kite::gDisplayRedHigh = true;
  }

  // The image is built on the address of this Display's member. The structs that own both declare
  // the Display first, so it is destroyed after its images.
  std::unique_ptr<Kite::DDImage> Make(int width, int height, const std::vector<std::uint32_t>& bits) {
    auto image = std::make_unique<Kite::DDImage>(&display);
    image->SetBits(bits.data(), width, height, true);
    return image;
  }

  // A screen-sized image whose pixels live on its surface only, as the screen's do.
  std::unique_ptr<Kite::DDImage> Screen(std::uint32_t fill) {
    // The fill goes in as ordinary memory bits; they are dropped last, once the surface has been
    // asked for.
    auto screen = Make(kWidth, kHeight, std::vector<std::uint32_t>(kWidth * kHeight, fill));
    screen->mWantSurface = true;
    screen->DropBits();
    return screen;
  }

  Kite::DDInterface display{nullptr};
};

// The scene on the 32-bit screen surface, ours and pixman's x8r8g8b8 screen.
struct Scene {
  static constexpr int kSprites = 200;
  static constexpr int kRotated = 12;
  static constexpr int kScaled = 4;

  Scene()
      : surface(32, 0xFF0000, 0xFF00, 0xFF), screen(surface.Screen(0xFF204060)),
        pixels(kWidth * kHeight, 0xFF204060),
        theirScreen(pixman_image_create_bits(PIXMAN_x8r8g8b8, kWidth, kHeight, pixels.data(), kWidth * 4)) {
    Add(background, kWidth, kHeight, Backdrop(kWidth, kHeight));
    for (int i = 0; i < kSprites; ++i) {
      // 37 and 65 share no factor, so all 65 sizes turn up before one repeats: 32, 69, 41 and so
      // on. Each sheet's cell is as large as the sprite, which makes it a single disc.
      const int size = 32 + (i * 37) % 65;  // 32 to 96 pixels
      Add(sprites, size, size, SpriteSheet(size, size, size));
    }
    for (int i = 0; i < kRotated; ++i) {
      Add(rotated, 128, 128, SpriteSheet(128, 128, 128));
      // Four columns and three rows, 250 pixels apart, turned by 10 to 307 degrees. A turned
      // 128-pixel square reaches at most about 91 pixels from its centre and the nearest centre is
      // 104 from an edge, so none is cut by the frame.
      const Rotation turn{static_cast<float>(40 + (i % 4) * 250), static_cast<float>(40 + (i / 4) * 250), 64, 64,
                          128, 128, (10 + i * 27) * 3.14159265358979 / 180};
      turns.push_back(turn);
      // Worked out once here, so that finding the covered pixels does not count in pixman's time.
      covered.push_back(CoveredRegion(turn, kFrame));
    }
    for (int i = 0; i < kScaled; ++i) Add(scaled, 96, 96, SpriteSheet(96, 96, 96));
  }
  ~Scene() {
    // Each region owns the memory CoveredRegion handed over, and the vector does not release it by
    // itself.
    for (pixman_region32_t& region : covered) pixman_region32_fini(&region);
    pixman_image_unref(theirScreen);
  }

  struct Pair {
    std::unique_ptr<Kite::DDImage> ours;
    std::unique_ptr<Theirs> theirs;
  };

  void Add(std::vector<Pair>& to, int width, int height, const std::vector<std::uint32_t>& bits) {
    to.push_back({surface.Make(width, height, bits), std::make_unique<Theirs>(width, height, bits)});
  }
  void Add(Pair& to, int width, int height, const std::vector<std::uint32_t>& bits) {
    to = {surface.Make(width, height, bits), std::make_unique<Theirs>(width, height, bits)};
  }

  // x runs from -40 to 1023 and y from -40 to 767. Sprite 11 is 49 pixels wide and starts at -37,
  // so 12 of its columns show; sprite 0, 32 pixels wide at (-40, -40), lies wholly outside. Both
  // sides use the same positions and so have the same clipping to do.
  static int SpriteX(int i) { return (i * 97) % (kWidth + 40) - 40; }  // some cut by the edges
  static int SpriteY(int i) { return (i * 61) % (kHeight + 40) - 40; }
  // The rectangles start at 100, 330, 560 and 790 and end by x = 970 and y = 740, so all lie
  // inside the frame and pixman needs no clip for them.
  static Kite::Rect ScaledRect(int i) { return Kite::Rect(100 + i * 230, 560, 180, 180); }

  void OursBackground() {
    Kite::DDImage* image = background.ours.get();
    screen->Blt(image, 0, 0, Kite::Rect(0, 0, image->mWidth, image->mHeight), Kite::Color::White, 0);
  }
  void TheirsBackground() { background.theirs->Over(theirScreen, 0, 0); }

  void OursSprites() {
    for (int i = 0; i < kSprites; ++i) {
      Kite::DDImage* image = sprites[i].ours.get();
      screen->Blt(image, SpriteX(i), SpriteY(i), Kite::Rect(0, 0, image->mWidth, image->mHeight),
                  Kite::Color::White, 0);
    }
  }
  void TheirsSprites() {
    for (int i = 0; i < kSprites; ++i) sprites[i].theirs->Over(theirScreen, SpriteX(i), SpriteY(i));
  }

  void OursRotated() {
    for (int i = 0; i < kRotated; ++i) {
      const Rotation& r = turns[i];
      screen->BltRotated(rotated[i].ours.get(), r.x, r.y, Kite::Rect(0, 0, r.width, r.height), kFrame,
                         Kite::Color::White, 0, r.angle, r.centerX, r.centerY);
    }
  }
  // The matrix is built inside the timed draw; only the covered regions are prepared beforehand.
  void TheirsRotated() {
    for (int i = 0; i < kRotated; ++i)
      CompositeTransformed(rotated[i].theirs->image, theirScreen, RotationTransform(turns[i], 1),
                           PIXMAN_FILTER_BILINEAR, &covered[i]);
  }

  void OursScaled() {
    for (int i = 0; i < kScaled; ++i)
      screen->StretchBlt(scaled[i].ours.get(), ScaledRect(i), Kite::Rect(0, 0, 96, 96), kFrame, Kite::Color::White,
                         0, false);
  }
  void TheirsScaled() {
    for (int i = 0; i < kScaled; ++i) {
      const Kite::Rect to = ScaledRect(i);
      pixman_f_transform_t f;
      // Again from screen to source: 96 / 180 is about 0.533 source pixels per screen pixel. Here
      // the source position passed is 0, 0, so coordinates count from the rectangle's own corner
      // and the transform needs no translation.
      pixman_f_transform_init_scale(&f, 96.0 / to.width, 96.0 / to.height);
      pixman_transform_t t;
      pixman_transform_from_pixman_f_transform(&t, &f);
      pixman_image_t* source = scaled[i].theirs->image;
      pixman_image_set_transform(source, &t);
      pixman_image_set_filter(source, PIXMAN_FILTER_BILINEAR, nullptr, 0);
      pixman_image_composite32(PIXMAN_OP_OVER, source, nullptr, theirScreen, 0, 0, 0, 0, to.x, to.y, to.width,
                               to.height);
      pixman_image_set_transform(source, nullptr);
    }
  }

  // The order matters: screen is made by surface, and theirScreen points into pixels, which must
  // be filled before it and never resized.
  Display surface;
  std::unique_ptr<Kite::DDImage> screen;
  std::vector<std::uint32_t> pixels;
  pixman_image_t* theirScreen;
  Pair background;
  std::vector<Pair> sprites, rotated, scaled;
  std::vector<Rotation> turns;
  std::vector<pixman_region32_t> covered;
};

// Built at the first call, which each case makes before its timed loop, so the setup is not
// measured. The scene then serves all Scene32 cases, each of which starts on the pixels the last
// one left.
Scene& SharedScene() {
  static Scene scene;
  return scene;
}

// Each part of the scene, ours and pixman's; the whole frame draws them in turn.
struct ScenePart {
  const char* name;
  void (Scene::*ours)();
  void (Scene::*theirs)();
};

// The order is also the drawing order of the whole frame: the opaque background has to come first,
// or it would cover the other parts.
const std::vector<ScenePart>& SceneParts() {
  static const std::vector<ScenePart> parts = {
      {"Background", &Scene::OursBackground, &Scene::TheirsBackground},
      {"Sprites", &Scene::OursSprites, &Scene::TheirsSprites},
      {"Rotated", &Scene::OursRotated, &Scene::TheirsRotated},
      {"Scaled", &Scene::OursScaled, &Scene::TheirsScaled},
  };
  return parts;
}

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

  // As in Scene, screen is declared before theirScreen, which points into it.
  Picture sheet, small, sprite, background;
  std::unique_ptr<Kite::MemoryImage> canvas;
  std::vector<std::uint32_t> screen;
  pixman_image_t* theirScreen;
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

// A 5-6-5 display, its screen-sized surface image, and the sprite sheets as
// images of that display; pixman's r5g6b5 screen beside it.
struct Surface565 {
  Surface565()
      : surface(16, 0xF800, 0x07E0, 0x001F), screen(surface.Screen(0xFF204060)),
        sheet(surface.Make(kWidth, kHeight, SpriteSheet(kWidth, kHeight, 64))),
        small(surface.Make(kWidth / 2, kHeight / 2, SpriteSheet(kWidth / 2, kHeight / 2, 48))),
        theirScreen(pixman_image_create_bits(PIXMAN_r5g6b5, kWidth, kHeight,
                                             reinterpret_cast<std::uint32_t*>(pixels.data()), kWidth * 2)) {}
  ~Surface565() { pixman_image_unref(theirScreen); }

  Display surface;
  std::unique_ptr<Kite::DDImage> screen, sheet, small;
  // Initialised here rather than in the constructor's list, but still ahead of theirScreen because
  // it is declared first. pixman takes a pointer to 32-bit words whatever the format, hence the
  // cast there; the stride of 2048 bytes is a multiple of 4, as it requires.
  std::vector<std::uint16_t> pixels = std::vector<std::uint16_t>(kWidth * kHeight, 0x2208);
  pixman_image_t* theirScreen;
};

Surface565& Shared565() {
  static Surface565 surface;
  return surface;
}

// The whole sheet over the whole frame, or a smaller picture scaled to it,
// turned by angle about the frame's centre and cut to the pixels our rotated
// draw covers (all of the frame when not turned).
void PixmanTransformed(benchmark::State& state, Picture& source, double scale, double angle,
                       pixman_image_t* screen, pixman_filter_t filter) {
  // The size is that of the result on the screen, not of the source: for the half-size picture,
  // scale 0.5 makes up the difference. Region and matrix are ready before Run, so only the
  // composite is timed.
  const Rotation turn{0, 0, kWidth / 2.0f, kHeight / 2.0f, kWidth, kHeight, angle};
  pixman_region32_t covered = CoveredRegion(turn, kFrame);
  const pixman_transform_t transform = RotationTransform(turn, scale);
  Run(state, [&] { CompositeTransformed(source.theirs.image, screen, transform, filter, &covered); });
  pixman_region32_fini(&covered);
}

// The sprite sheet over the whole frame.
void OursBlit(benchmark::State& state, int drawMode) {
  Fixture& f = Shared();
  // Draw mode 0 is set against pixman's OVER and mode 1 against ADD, here and in SurfaceBlit.
  Run(state, [&] { f.canvas->Blt(f.sheet.ours.get(), 0, 0, kFrame, Kite::Color::White, drawMode); });
}

// The operator comes from the case rather than from Theirs::Over, so the same sheet can be added
// as well. Its colours are already multiplied by alpha, so ADD adds each pixel in proportion to
// its alpha.
void PixmanComposite(benchmark::State& state, pixman_op_t op, pixman_image_t* screen) {
  Fixture& f = Shared();
  Run(state, [&] {
    pixman_image_composite32(op, f.sheet.theirs.image, nullptr, screen, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
  });
}

void SurfaceBlit(benchmark::State& state, int drawMode) {
  Surface565& s = Shared565();
  Run(state, [&] { s.screen->Blt(s.sheet.get(), 0, 0, kFrame, Kite::Color::White, drawMode); });
}

// A frame: the background, 150 sprites, 40 translucent panels.
template <class Blit, class Fill>
void DrawFrame(Blit blit, Fill fill) {
  // Index -1 stands for the background; callers pick the picture by the sign. The remainders keep
  // every sprite and panel inside the frame: sprite 10 lands at x = 970 % 960 = 10, y = 610.
  blit(-1, 0, 0);
  for (int i = 0; i < 150; ++i) blit(i, (i * 97) % (kWidth - 64), (i * 61) % (kHeight - 64));
  for (int i = 0; i < 40; ++i) fill((i * 53) % (kWidth - 200), (i * 31) % (kHeight - 60), 200, 60);
}

struct Case {
  std::string name;
  std::function<void(benchmark::State&)> ours, theirs;
};

std::vector<Case> SceneCases() {
  std::vector<Case> cases;
  // The lambdas copy the member pointer and fetch the scene only when they run, so listing the
  // cases builds no images.
  for (const ScenePart& part : SceneParts())
    cases.push_back({std::string("Scene32/") + part.name,
                     [ours = part.ours](benchmark::State& state) {
                       Scene& scene = SharedScene();
                       Run(state, [&] { (scene.*ours)(); });
                     },
                     [theirs = part.theirs](benchmark::State& state) {
                       Scene& scene = SharedScene();
                       Run(state, [&] { (scene.*theirs)(); });
                     }});
  cases.push_back({"Scene32/Frame",
                   [](benchmark::State& state) {
                     Scene& scene = SharedScene();
                     Run(state, [&] {
                       for (const ScenePart& part : SceneParts()) (scene.*part.ours)();
                     });
                   },
                   [](benchmark::State& state) {
                     Scene& scene = SharedScene();
                     Run(state, [&] {
                       for (const ScenePart& part : SceneParts()) (scene.*part.theirs)();
                     });
                   }});
  return cases;
}

std::vector<Case> MemoryCases() {
  return {
      {"AlphaBlit", [](benchmark::State& state) { OursBlit(state, 0); },
       [](benchmark::State& state) { PixmanComposite(state, PIXMAN_OP_OVER, Shared().theirScreen); }},
      {"AdditiveBlit", [](benchmark::State& state) { OursBlit(state, 1); },
       [](benchmark::State& state) { PixmanComposite(state, PIXMAN_OP_ADD, Shared().theirScreen); }},
      {"SolidFill",
       [](benchmark::State& state) {
         Fixture& f = Shared();
         Run(state, [&] { f.canvas->FillRect(kFrame, Kite::Color(30, 60, 90), 0); });
       },
       [](benchmark::State& state) {
         Fixture& f = Shared();
         // Unlike pixman_image_create_bits, pixman_fill takes its stride in 32-bit words, so it is
         // kWidth and not kWidth * 4. The colour is the same 30, 60, 90 in hexadecimal.
         Run(state, [&] { pixman_fill(f.screen.data(), kWidth, 32, 0, 0, kWidth, kHeight, 0xFF1E3C5A); });
       }},
      {"StretchFiltered",
       [](benchmark::State& state) {
         Fixture& f = Shared();
         const Kite::Rect source(0, 0, kWidth / 2, kHeight / 2);
         Run(state,
             [&] { f.canvas->StretchBlt(f.small.ours.get(), kFrame, source, kFrame, Kite::Color::White, 0, false); });
       },
       [](benchmark::State& state) {
         PixmanTransformed(state, Shared().small, 0.5, 0, Shared().theirScreen, PIXMAN_FILTER_BILINEAR);
       }},
      {"Rotated",
       [](benchmark::State& state) {
         Fixture& f = Shared();
         Run(state, [&] {
           f.canvas->BltRotated(f.sheet.ours.get(), 0, 0, kFrame, kFrame, Kite::Color::White, 0, kAngle,
                                kWidth / 2.0f, kHeight / 2.0f);
         });
       },
       [](benchmark::State& state) {
         PixmanTransformed(state, Shared().sheet, 1, kAngle, Shared().theirScreen, PIXMAN_FILTER_BILINEAR);
       }},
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
         // pixman's colour channels have 16 bits: 96 * 257 = 24672 is the same share of 65535 as
         // 96 is of 255. They are also premultiplied, which changes nothing for black.
         const pixman_color_t shade = {0, 0, 0, 96 * 257};
         pixman_image_t* solid = pixman_image_create_solid_fill(&shade);
         Run(state, [&] {
           DrawFrame([&](int i, int x, int y) { (i < 0 ? f.background : f.sprite).theirs.Over(f.theirScreen, x, y); },
                     [&](int x, int y, int w, int h) {
                       pixman_image_composite32(PIXMAN_OP_OVER, solid, nullptr, f.theirScreen, 0, 0, 0, 0, x, y, w,
                                                h);
                     });
         });
         // Created before and released after Run, so neither counts in the time.
         pixman_image_unref(solid);
       }},
  };
}

// Our side draws images made for the 5-6-5 display, while pixman's side takes its 32-bit pictures
// from Shared() and converts as it composites onto the r5g6b5 screen.
std::vector<Case> Surface565Cases() {
  return {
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
           // The stride is in 32-bit words even at 16 bits per pixel: 1024 pixels fill 512 words.
           // The width and height that follow are still in pixels.
           pixman_fill(reinterpret_cast<std::uint32_t*>(s.pixels.data()), kWidth / 2, 16, 0, 0, kWidth, kHeight,
                       0x19E7);
         });
       }},
      {"Surface565StretchNearest",
       [](benchmark::State& state) {
         Surface565& s = Shared565();
         const Kite::Rect source(0, 0, kWidth / 2, kHeight / 2);
         // The last argument is true here and false in StretchFiltered; pixman's filter changes
         // with it, and the two must stay matched.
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
       [](benchmark::State& state) {
         PixmanTransformed(state, Shared().sheet, 1, kAngle, Shared565().theirScreen, PIXMAN_FILTER_BILINEAR);
       }},
  };
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<Case> cases = SceneCases();
  for (std::vector<Case> more : {MemoryCases(), Surface565Cases()})
    cases.insert(cases.end(), more.begin(), more.end());
  std::vector<RatioPair> ratios;
  // The names given to the ratios must be exactly the registered ones, so all are built from
  // c.name, which therefore has to be unique: the two frame cases differ by the Scene32/ prefix.
  for (const Case& c : cases) {
    benchmark::RegisterBenchmark(("Ours/" + c.name).c_str(), c.ours);
    benchmark::RegisterBenchmark(("Pixman/" + c.name).c_str(), c.theirs);
    ratios.emplace_back("Ours/" + c.name, "Pixman/" + c.name);
  }
  return RunWithRatios(argc, argv, ratios);
}
