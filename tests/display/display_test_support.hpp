#pragma once

// Fixtures of the display tests: small in-memory images, a recording image, a
// fixed-metric font, an application double, and pixels as (alpha, red, green, blue).

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Font.hpp"
#include "engine/Graphics.hpp"
#include "engine/ImageHost.hpp"
#include "engine/MemoryImage.hpp"
#include "engine/NativeDisplay.hpp"
#include "support/GoldenPicture.hpp"

namespace display_test {

constexpr std::uint32_t Argb(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return a << 24 | r << 16 | g << 8 | b;
}

// Every test may draw triangles: the rasteriser's table is filled first.
class DisplayTest : public ::testing::Test {
 protected:
  void SetUp() override { Kite::InitRasterTable(); }
};

// An image of width × height pixels, every one fill, with its alpha flags scanned.
std::unique_ptr<Kite::MemoryImage> MakeImage(int width, int height, std::uint32_t fill);
std::unique_ptr<Kite::MemoryImage> MakeImage(int width, int height, const std::vector<std::uint32_t>& pixels);
// An opaque canvas the run-length path draws onto: alpha flags forced clear.
std::unique_ptr<Kite::MemoryImage> MakeOpaqueCanvas(int width, int height, std::uint32_t fill);

std::uint32_t PixelAt(Kite::MemoryImage& image, int x, int y);
std::vector<std::uint32_t> Pixels(Kite::MemoryImage& image);

test_support::RgbaPicture PictureOf(Kite::MemoryImage& image);
// Compares with tests/<area>/golden/<name>.png, or writes it when updating;
// "" when they agree.
std::string CompareWithGolden(const std::string& name, Kite::MemoryImage& image,
                              const std::string& area = "display");

// A display pixel format of the given masks.
Kite::NativeDisplay MakeDisplay(std::uint32_t bits, std::uint32_t red, std::uint32_t green, std::uint32_t blue);

// One slot call of a recording image, its arguments as text.
struct SlotCall {
  std::string slot;
  std::string arguments;
  bool operator==(const SlotCall&) const = default;
};
std::ostream& operator<<(std::ostream& out, const SlotCall& call);

// An image of a given size that records the slot calls a context makes.
class RecordingImage : public Kite::Image {
 public:
  RecordingImage(int width, int height);

  void FillRect(const Kite::Rect& rect, const Kite::Color& color, int drawMode) override;
  void DrawRect(const Kite::Rect& rect, const Kite::Color& color, int drawMode) override;
  void DrawLine(double x1, double y1, double x2, double y2, const Kite::Color& color, int drawMode) override;
  void Blt(Kite::Image* source, int x, int y, const Kite::Rect& srcRect, const Kite::Color& color,
           int drawMode) override;
  void BltF(Kite::Image* source, float x, float y, const Kite::Rect& srcRect, const Kite::Rect& clipRect,
            const Kite::Color& color, int drawMode) override;
  void BltRotated(Kite::Image* source, float x, float y, const Kite::Rect& srcRect, const Kite::Rect& clipRect,
                  const Kite::Color& color, int drawMode, double angle, float centerX, float centerY) override;
  void StretchBlt(Kite::Image* source, const Kite::Rect& destRect, const Kite::Rect& srcRect,
                  const Kite::Rect& clipRect, const Kite::Color& color, int drawMode, bool fast) override;
  void BltMatrix(Kite::Image* source, float x, float y, const Kite::Matrix3& matrix, const Kite::Rect& clipRect,
                 const Kite::Color& color, int drawMode, const Kite::Rect& srcRect, bool blend) override;
  void BltTrianglesTex(Kite::Image* texture, const Kite::TriVertex (*triangles)[3], int count,
                       const Kite::Rect& clipRect, const Kite::Color& color, int drawMode, float x, float y,
                       bool blend) override;
  void BltMirror(Kite::Image* source, int x, int y, const Kite::Rect& srcRect, const Kite::Color& color,
                 int drawMode) override;
  void MirrorStretchBlt(Kite::Image* source, const Kite::Rect& destRect, const Kite::Rect& srcRect,
                        const Kite::Rect& clipRect, const Kite::Color& color, int drawMode, bool fast) override;
  void begin_draw() override;
  void end_draw() override;

  std::vector<SlotCall> calls;
  std::vector<Kite::Graphics*> boundContexts;  // the bound context at each call

 private:
  void Record(const std::string& slot, const std::string& arguments);
};

std::string Text(const Kite::Rect& rect);
std::string Text(const Kite::Color& color);

// A font of fixed metrics: every character advances 6 pixels ("W" 9), ascent
// 8 of which 2 padding, height 11, line spacing offset 1. Drawing records each
// string with its position and colour; given a glyph image it also draws a
// 5 × 7 block per character (not for spaces) through the context.
class TestFont : public Kite::Font {
 public:
  explicit TestFont(Kite::Image* glyphs = nullptr);

  int StringWidth(const std::wstring& text) override;
  int CharWidth(wchar_t c) override;
  void DrawString(Kite::Graphics* g, int x, int y, const std::wstring& text, const Kite::Color& color,
                  const Kite::Rect& clipRect) override;
  Kite::Font* Duplicate() override { return new TestFont(*this); }

  struct Drawn {
    std::wstring text;
    int x;
    int y;
    std::uint32_t color;
    bool operator==(const Drawn&) const = default;
  };
  std::vector<Drawn> drawn;

 private:
  Kite::Image* glyphs_;
};

// The application double: the live image set, a display format and the 3-D wish.
class TestHost : public Kite::ImageHost {
 public:
  void AddMemoryImage(Kite::MemoryImage* image) override { live.push_back(image); }
  void RemoveMemoryImage(Kite::MemoryImage* image) override;
  void Remove3DData(Kite::MemoryImage* image) override { released3D.push_back(image); }
  bool Is3DAccelerated() override { return threeD; }
  const Kite::NativeDisplay* GetNativeDisplay() override { return display.get(); }
  bool ReadBackImageBits(Kite::MemoryImage* image) override;
  void ReleaseImageLink(Kite::Image* texture) override { releasedLinks.push_back(texture); }
  void NoteUnusedSharedImages() override { cleanSharedImages = true; }

  std::vector<Kite::MemoryImage*> live;
  std::vector<Kite::MemoryImage*> released3D;
  std::vector<Kite::Image*> releasedLinks;
  std::unique_ptr<Kite::NativeDisplay> display;
  bool threeD = false;
  bool cleanSharedImages = false;
  std::uint32_t readBackFill = 0;  // what a read-back writes; 0: the read-back fails
};

// Makes a host the process-wide one for a test.
class ScopedHost {
 public:
  explicit ScopedHost(Kite::ImageHost* host) : previous_(Kite::gImageHost) { Kite::gImageHost = host; }
  ~ScopedHost() { Kite::gImageHost = previous_; }
  ScopedHost(const ScopedHost&) = delete;
  ScopedHost& operator=(const ScopedHost&) = delete;

 private:
  Kite::ImageHost* previous_;
};

}  // namespace display_test
