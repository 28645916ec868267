// The software triangle rasteriser against pixman on the same work: a 256 × 256
// texture drawn as a quad (a strip of two triangles) of 256 × 256 and of the whole
// 1024 × 768 screen, through the same rotated and scaled affine map, point-sampled
// and filtered, opaque and blended, into 8888 and 565 destinations. pixman runs
// pixman_image_composite32 with the map as its transform (SRC for the opaque
// texture, OVER for the translucent one, premultiplied as pixman wants it).
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/Color.hpp"
#include "engine/Rect.hpp"
#include "engine/rasteriser/Rasteriser.hpp"
#include "ratio_reporter.hpp"

namespace {

// Times two renderers on 16 combinations of quad size, filtering, blending and destination depth.
// main registers a Rasteriser and a Pixman benchmark for each Work under the same name ending,
// runs them all, and then pairs the results by that name to print ratios. AffineMap is the one
// source of the geometry: Rasteriser turns it into texture coordinates at four corners, Pixman
// into a matrix. Both draw from and into the buffers of one shared Fixture, and those screens are
// not cleared between iterations.
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
constexpr int kTextureSize = 256;
constexpr double kAngle = 20 * 3.14159265358979 / 180;
// Half of 160 is 80, and a corner 80 texels from the centre both ways, turned by 20 degrees,
// reaches at most 80 * (0.940 + 0.342) = 102.5 texels along an axis. That is under the 128 from
// the centre to the edge, so no wrapping or clamping comes into play.
constexpr double kSampledTexels = 160;  // the quad's long side covers this many texels, all inside the texture

// An image whose flags, as an image's are, are scanned again only after its
// pixels change: here, once.
class BenchImage : public Kite::RasterImage {
 public:
  explicit BenchImage(std::vector<std::uint32_t> pixels) : pixels_(std::move(pixels)) {}
  // The flags are only ever set, not cleared, so this relies on the pixels staying as they were at
  // construction. Alpha 0 counts as transparent and 1 to 254 as semi-transparent; 255 sets
  // neither.
  void RescanAlphaFlags() override {
    if (scanned_) return;
    scanned_ = true;
    for (std::uint32_t pixel : pixels_) {
      transparent_ |= (pixel >> 24) == 0;
      semiTransparent_ |= (pixel >> 24) != 0 && (pixel >> 24) != 255;
    }
  }
  const std::uint32_t* GetBits() override { return pixels_.data(); }
  // The size is fixed, so the vector given to the constructor must hold 256 * 256 pixels.
  std::int32_t GetWidth() const override { return kTextureSize; }
  std::int32_t GetHeight() const override { return kTextureSize; }
  bool HasTransparentPixels() const override { return transparent_; }
  bool HasSemiTransparentPixels() const override { return semiTransparent_; }
  const std::vector<std::uint32_t>& Pixels() const { return pixels_; }

 private:
  std::vector<std::uint32_t> pixels_;
  bool scanned_ = false;
  bool transparent_ = false;
  bool semiTransparent_ = false;
};

// Colour ramps; the translucent texture's alpha runs through every value.
std::vector<std::uint32_t> MakeTexels(bool translucent) {
  std::vector<std::uint32_t> texels;
  for (std::uint32_t y = 0; y < kTextureSize; ++y) {
    for (std::uint32_t x = 0; x < kTextureSize; ++x) {
      // Each row of 256 texels passes through all 256 alphas, starting 3 further on than the row
      // above. At x = 10, y = 2 alpha is 16, and the opaque texel there is 0xFF0A0208.
      const std::uint32_t alpha = translucent ? (x + 3 * y) & 0xFF : 0xFF;
      texels.push_back(alpha << 24 | x << 16 | y << 8 | ((x ^ y) & 0xFF));
    }
  }
  return texels;
}

std::vector<std::uint32_t> Premultiplied(const std::vector<std::uint32_t>& texels) {
  std::vector<std::uint32_t> result;
  for (std::uint32_t t : texels) {
    const std::uint32_t a = t >> 24;
    // Adding 127 rounds to the nearest value: c = 200 with a = 128 gives 25727 / 255 = 100. Alpha
    // 255 leaves a channel unchanged and alpha 0 makes it 0.
    auto scale = [a](std::uint32_t c) { return (c * a + 127) / 255; };
    result.push_back(a << 24 | scale(t >> 16 & 0xFF) << 16 | scale(t >> 8 & 0xFF) << 8 | scale(t & 0xFF));
  }
  return result;
}

struct Quad {
  int x, y, width, height;
  long Pixels() const { return static_cast<long>(width) * height; }
};

// Destination point (pixel centres at +0.5) to texel position: rotated and scaled
// about the quad's centre onto the texture's centre.
struct AffineMap {
  // The longer side sets the scale for both axes: 160 / 256 = 0.625 for the small quad and 160 /
  // 1024 = 0.15625 for the full screen.
  explicit AffineMap(const Quad& quad)
      : scale(kSampledTexels / std::max(quad.width, quad.height)),
        cx(quad.x + quad.width / 2.0),
        cy(quad.y + quad.height / 2.0) {}
  // The quad's centre lands on texel 128. The top left corner of the 256-pixel quad is 128 pixels
  // left of and above it, so U = 128 + 0.625 * (-120.3 + 43.8) = 80.2, and V comes to 25.5.
  double U(double x, double y) const {
    return kTextureSize / 2.0 + scale * (std::cos(kAngle) * (x - cx) - std::sin(kAngle) * (y - cy));
  }
  double V(double x, double y) const {
    return kTextureSize / 2.0 + scale * (std::sin(kAngle) * (x - cx) + std::cos(kAngle) * (y - cy));
  }
  pixman_transform_t Transform() const {
    pixman_f_transform_t f = {{{scale * std::cos(kAngle), -scale * std::sin(kAngle), 0},
                               {scale * std::sin(kAngle), scale * std::cos(kAngle), 0},
                               {0, 0, 1}}};
    // The map's value at the origin is its constant term, so these two entries complete the matrix
    // and make it agree with U and V everywhere, up to the rounding to pixman's fixed point.
    f.m[0][2] = U(0, 0);
    f.m[1][2] = V(0, 0);
    pixman_transform_t t;
    pixman_transform_from_pixman_f_transform(&t, &f);
    return t;
  }
  double scale, cx, cy;
};

struct Work {
  Quad quad;
  bool filtered;
  bool translucent;
  bool sixteenBit;
};

struct Fixture {
  Fixture()
      : opaque(MakeTexels(false)),
        translucent(MakeTexels(true)),
        opaquePremultiplied(opaque.Pixels()),
        translucentPremultiplied(Premultiplied(translucent.Pixels())),
        screen32(kScreenWidth * kScreenHeight, 0xFF336699),
        screen16(kScreenWidth * kScreenHeight, 0x3333) {}
  // The two textures must stay declared ahead of the premultiplied vectors, which are initialised
  // from their pixels. The opaque one is copied as it is, since multiplying by alpha 255 changes
  // nothing.
  BenchImage opaque;
  BenchImage translucent;
  std::vector<std::uint32_t> opaquePremultiplied;
  std::vector<std::uint32_t> translucentPremultiplied;
  std::vector<std::uint32_t> screen32;
  // The start value 0x3333 is the 565 form of screen32's 0xFF336699: red 6, green 25, blue 19.
  std::vector<std::uint16_t> screen16;
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

// The counter is given the megapixels of one iteration, 0.065536 for the small quad; this flag has
// the library multiply by the iterations and divide by the time.
void SetRate(benchmark::State& state, const Quad& quad) {
  state.counters["Mpix/s"] =
      benchmark::Counter(static_cast<double>(quad.Pixels()) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

void Rasteriser(benchmark::State& state, Work work) {
  Fixture& fixture = Shared();
  const Quad& q = work.quad;
  const AffineMap map(q);
  // Corners as the matrix blit hands them over: pixel centres on whole numbers.
  Kite::RasterVertex strip[4];
  // Top left, top right, bottom left, bottom right: the strip's two triangles share the diagonal
  // between the middle two.
  const double corners[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  for (int i = 0; i < 4; ++i) {
    const double x = q.x + corners[i][0] * q.width, y = q.y + corners[i][1] * q.height;
    // Only the position moves by half a pixel; the texture coordinates are taken at the unshifted
    // corner. For x = 384 the vertex is at 383.5, so pixel 384, whose centre the map puts at
    // 384.5, keeps its texel. Dividing by 256 turns texels into fractions of the texture.
    strip[i] = {static_cast<float>(x - 0.5), static_cast<float>(y - 0.5),
                static_cast<float>(map.U(x, y) / kTextureSize), static_cast<float>(map.V(x, y) / kTextureSize),
                0xFFFFFFFF};
  }
  BenchImage& texture = work.translucent ? fixture.translucent : fixture.opaque;
  void* bits = work.sixteenBit ? static_cast<void*>(fixture.screen16.data()) : fixture.screen32.data();
  const std::int32_t pitch = kScreenWidth * (work.sixteenBit ? 2 : 4);
  const std::int32_t format = work.sixteenBit ? Kite::kRasterFormat565 : Kite::kRasterFormat8888;
  const Kite::Rect clip(0, 0, kScreenWidth, kScreenHeight);
  for (auto _ : state) {
    Kite::RasterTriangleStrip(strip, 4, &texture, Kite::Color::White, 0, clip, bits, pitch, format, work.filtered,
                              false);
    benchmark::ClobberMemory();
  }
  SetRate(state, q);
}

void Pixman(benchmark::State& state, Work work) {
  Fixture& fixture = Shared();
  const Quad& q = work.quad;
  std::vector<std::uint32_t>& texels =
      work.translucent ? fixture.translucentPremultiplied : fixture.opaquePremultiplied;
  pixman_image_t* source = pixman_image_create_bits(work.translucent ? PIXMAN_a8r8g8b8 : PIXMAN_x8r8g8b8,
                                                    kTextureSize, kTextureSize, texels.data(), kTextureSize * 4);
  const pixman_transform_t transform = AffineMap(q).Transform();
  pixman_image_set_transform(source, &transform);
  pixman_image_set_filter(source, work.filtered ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST, nullptr, 0);
  // pixman takes a uint32_t pointer for any format, hence the cast for 565, and a stride in bytes:
  // 2048 or 4096.
  pixman_image_t* destination =
      work.sixteenBit
          ? pixman_image_create_bits(PIXMAN_r5g6b5, kScreenWidth, kScreenHeight,
                                     reinterpret_cast<std::uint32_t*>(fixture.screen16.data()), kScreenWidth * 2)
          : pixman_image_create_bits(PIXMAN_a8r8g8b8, kScreenWidth, kScreenHeight, fixture.screen32.data(),
                                     kScreenWidth * 4);
  const pixman_op_t op = work.translucent ? PIXMAN_OP_OVER : PIXMAN_OP_SRC;
  for (auto _ : state) {
    // The source origin is the quad's own position, so the transform receives screen coordinates,
    // which AffineMap expects. With 0, 0 the texture would be shifted for the quad at (384, 256).
    pixman_image_composite32(op, source, nullptr, destination, q.x, q.y, 0, 0, q.x, q.y, q.width, q.height);
    benchmark::ClobberMemory();
  }
  // Releases only the image objects; the pixels belong to the Fixture and serve the next
  // benchmark.
  pixman_image_unref(destination);
  pixman_image_unref(source);
  SetRate(state, q);
}

// Takes in every choice that main varies, so names are unique, such as
// "256x256/point/opaque/8888". Both halves of a pair and the ratio lookup depend on it.
std::string NameOf(const Work& work) {
  return std::to_string(work.quad.width) + "x" + std::to_string(work.quad.height) +
         (work.filtered ? "/filtered" : "/point") + (work.translucent ? "/blended" : "/opaque") +
         (work.sixteenBit ? "/565" : "/8888");
}

}  // namespace

int main(int argc, char** argv) {
  Kite::InitRasterTable();
  std::vector<std::string> names;
  // The small quad is centred: (1024 - 256) / 2 = 384 and (768 - 256) / 2 = 256.
  for (Quad quad : {Quad{384, 256, 256, 256}, Quad{0, 0, kScreenWidth, kScreenHeight}})
    for (bool filtered : {false, true})
      for (bool translucent : {false, true})
        for (bool sixteenBit : {false, true}) {
          const Work work{quad, filtered, translucent, sixteenBit};
          const std::string name = NameOf(work);
          benchmark::RegisterBenchmark(("Rasteriser/" + name).c_str(), Rasteriser, work);
          benchmark::RegisterBenchmark(("Pixman/" + name).c_str(), Pixman, work);
          names.push_back(name);
        }
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // Ratios come last, once the reporter has been through the runs of both sides.
  for (const std::string& name : names) reporter.PrintRatio("Rasteriser/" + name, "Pixman/" + name);
  benchmark::Shutdown();
  return 0;
}
