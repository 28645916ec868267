/*
 * Sets up a display in a chosen pixel format, makes images on it, and reads results back either as
 * raw surface words or as 0xAARRGGBB pixels. The display works through process-wide driver
 * settings, so each SurfaceDisplay overwrites them on construction and puts them back on
 * destruction. Surface reads share one lock helper, while golden comparison goes through the
 * image's own bits.
 */
#include "surface/surface_test_support.hpp"

#include <cstring>
#include <ostream>

#include "engine/NativeDisplay.hpp"
#include "engine/rasteriser/Rasteriser.hpp"
#include "support/GoldenPicture.hpp"

namespace surface_test {

using namespace platform;

std::ostream& operator<<(std::ostream& out, const Format& format) { return out << format.name; }

// The initialiser list copies the driver settings before the body overwrites them, so the
// destructor has the earlier values to restore.
SurfaceDisplay::SurfaceDisplay(const Format& f) : format(f), saved_(display_driver()) {
  Kite::InitRasterTable();
  display_driver().desktop_bits = f.bits;
  display_driver().sixteen_bit_555 = f.is555;
  display = std::make_unique<Kite::DDInterface>(nullptr);
  EXPECT_EQ(DirectDrawCreate(nullptr, &display->mDD, nullptr), DD_OK);
  display->mRGBBits = static_cast<std::uint32_t>(f.bits);
  if (f.bits == 32)
    display->SetChannelMasks(0xFF0000, 0xFF00, 0xFF);
  else if (f.is555)
    display->SetChannelMasks(0x7C00, 0x03E0, 0x001F);
  else
    display->SetChannelMasks(0xF800, 0x07E0, 0x001F);
  Kite::gDisplayRedHigh = true;
}

// The display goes first, while the settings it was made under are still in force.
SurfaceDisplay::~SurfaceDisplay() {
  display.reset();
  display_driver() = saved_;
}

std::unique_ptr<Kite::DDImage> SurfaceDisplay::Image(int width, int height, const std::vector<std::uint32_t>& pixels) {
  auto image = std::make_unique<Kite::DDImage>(display.get());
  image->SetBits(pixels.data(), width, height, true);
  return image;
}

std::unique_ptr<Kite::DDImage> SurfaceDisplay::Image(int width, int height, std::uint32_t fill) {
  return Image(width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height, fill));
}

// The expectations confirm that the pixels now live on the surface alone, so later reads cannot
// come from a leftover memory copy.
std::unique_ptr<Kite::DDImage> SurfaceDisplay::SurfaceImage(int width, int height, std::uint32_t fill) {
  auto image = Image(width, height, fill);
  image->mWantSurface = true;
  image->DropBits();
  EXPECT_NE(image->mSurface, nullptr);
  EXPECT_EQ(image->mBits, nullptr);
  return image;
}

namespace {

// Returns false without calling read when there is no surface or the lock fails. The pointer in
// desc holds only until Unlock, so read must not keep it.
template <class Read>
bool WithLock(Kite::DDImage& image, Read read) {
  DDSURFACEDESC desc;
  desc.dwSize = DDSURFACEDESC_SIZE;
  if (image.mSurface == nullptr || image.mSurface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr) != DD_OK) return false;
  read(desc);
  image.mSurface->Unlock(nullptr);
  return true;
}

}  // namespace

// 0xDEADBEEF comes back when the surface could not be locked.
std::uint32_t SurfaceWord(Kite::DDImage& image, int x, int y) {
  std::uint32_t word = 0xDEADBEEF;
  WithLock(image, [&](const DDSURFACEDESC& desc) {
    const std::uint32_t bytes = desc.ddpfPixelFormat.dwRGBBitCount / 8;
    // A 16-bit pixel fills only two of the four bytes, so the marker has to be cleared first.
    word = 0;
    std::memcpy(&word, static_cast<const std::uint8_t*>(desc.lpSurface) + y * desc.lPitch + x * bytes, bytes);
  });
  return word;
}

bool PaddingUntouched(Kite::DDImage& image) {
  bool clean = true;
  const bool locked = WithLock(image, [&](const DDSURFACEDESC& desc) {
    // At 16 bits a row 3 pixels wide uses 6 bytes; with a pitch of 8, bytes 6 and 7 are checked.
    const std::uint32_t used = image.mWidth * desc.ddpfPixelFormat.dwRGBBitCount / 8;
    for (int y = 0; y < image.mHeight; ++y) {
      const auto* row = static_cast<const std::uint8_t*>(desc.lpSurface) + y * desc.lPitch;
      for (std::int32_t i = static_cast<std::int32_t>(used); i < desc.lPitch; ++i) clean = clean && row[i] == 0;
    }
  });
  return locked && clean;
}

std::vector<std::uint32_t> Pixels(Kite::MemoryImage& image) {
  const std::uint32_t* bits = image.GetBits();
  if (bits == nullptr) return {};
  return std::vector<std::uint32_t>(bits, bits + static_cast<std::size_t>(image.mWidth) * image.mHeight);
}

// Low bits become zero and alpha stays whole: 0xFF123456 gives 0xFF103450 in 5-6-5 and 0xFF103050
// in 5-5-5, where green loses one more bit.
std::uint32_t Quantised(std::uint32_t argb, const Format& format) {
  if (format.bits == 32) return argb;
  const std::uint32_t green = format.is555 ? 0xF8 : 0xFC;
  return (argb & 0xFF000000) | (argb & 0xF80000) | ((argb >> 8 & green) << 8) | (argb & 0xF8);
}

std::string CompareWithGolden(const std::string& name, Kite::MemoryImage& image) {
  const std::string path = test_support::GoldenPath("surface", name);
  test_support::RgbaPicture drawn;
  drawn.width = image.mWidth;
  drawn.height = image.mHeight;
  // Reorders each word into red, green, blue, alpha bytes.
  for (const std::uint32_t p : Pixels(image))
    drawn.rgba.insert(drawn.rgba.end(), {static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
                                         static_cast<std::uint8_t>(p), static_cast<std::uint8_t>(p >> 24)});
  // An update run writes the picture and compares nothing.
  if (test_support::UpdatingGolden()) return test_support::WritePng(path, drawn) ? "" : "cannot write " + path;
  const std::optional<test_support::RgbaPicture> golden = test_support::ReadPng(path);
  if (!golden) return "no golden picture " + path + "; rerun with CORAL_UPDATE_GOLDEN=1 to make it";
  const std::string difference = test_support::FirstDifference(drawn, *golden);
  return difference.empty() ? "" : difference + "; rerun with CORAL_UPDATE_GOLDEN=1 after an intended change";
}

}  // namespace surface_test
