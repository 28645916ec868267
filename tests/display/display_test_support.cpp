/*
 * Builds the images and doubles that the display tests draw with and compare. Image helpers wrap a
 * pixel vector in a memory image and read it back row by row, while the text helpers turn
 * rectangles, colours and argument lists into strings. The recording image uses those strings to
 * log each drawing call instead of performing it, so a test can compare a whole sequence. The font
 * and host doubles likewise keep what they were asked to do in public lists.
 */
#include "display_test_support.hpp"

#include <algorithm>
#include <iomanip>
#include <ostream>
#include <sstream>

#include "engine/Transform.hpp"

namespace display_test {

using namespace Kite;

// The vector must hold at least width × height values in row order, since only its data pointer is
// handed on and its size is not checked.
std::unique_ptr<MemoryImage> MakeImage(int width, int height, const std::vector<std::uint32_t>& pixels) {
  auto image = std::make_unique<MemoryImage>(nullptr);
  image->SetBits(pixels.data(), width, height, true);
  return image;
}

std::unique_ptr<MemoryImage> MakeImage(int width, int height, std::uint32_t fill) {
  // The cast widens the first factor, so the product is formed in size_t and not in int.
  return MakeImage(width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height, fill));
}

std::unique_ptr<MemoryImage> MakeOpaqueCanvas(int width, int height, std::uint32_t fill) {
  auto image = MakeImage(width, height, fill);
  // Has to follow MakeImage, because setting the bits scans the alpha flags and would overwrite
  // what is forced here.
  image->SetAlphaFlags(false, false);
  return image;
}

// The coordinates are not checked and must lie inside the image. In an image 4 wide, (1, 2) is
// element 2 × 4 + 1 = 9.
std::uint32_t PixelAt(MemoryImage& image, int x, int y) {
  return image.GetBits()[static_cast<std::size_t>(y) * image.mWidth + x];
}

// Returns a copy, so a test can keep it and compare after drawing on the same image again.
std::vector<std::uint32_t> Pixels(MemoryImage& image) {
  const std::uint32_t* bits = image.GetBits();
  return std::vector<std::uint32_t>(bits, bits + static_cast<std::size_t>(image.mWidth) * image.mHeight);
}

test_support::RgbaPicture PictureOf(MemoryImage& image) {
  return test_support::PictureFromArgb(image.GetBits(), image.mWidth, image.mHeight);
}

// The name comes first here but the area comes first in the call below. Both are strings, so a
// swap would still compile.
std::string CompareWithGolden(const std::string& name, MemoryImage& image, const std::string& area) {
  return test_support::CompareWithGolden(area, name, PictureOf(image));
}

NativeDisplay MakeDisplay(std::uint32_t bits, std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
  NativeDisplay display;
  display.mRGBBits = bits;
  display.SetChannelMasks(red, green, blue);
  return display;
}

// GoogleTest prints values through this operator, so a failed comparison of calls shows readable
// text.
std::ostream& operator<<(std::ostream& out, const SlotCall& call) { return out << call.slot << " " << call.arguments; }

std::string Text(const Rect& rect) {
  std::ostringstream out;
  out << "(" << rect.x << ", " << rect.y << ", " << rect.width << ", " << rect.height << ")";
  return out.str();
}

std::string Text(const Color& color) {
  std::ostringstream out;
  // The width and zero fill keep all eight digits, so a colour of alpha 0 still starts with 00.
  // Opaque black reads #ff000000.
  out << "#" << std::hex << std::setw(8) << std::setfill('0') << color.ToARGB();
  return out.str();
}

namespace {

// Puts one space between the values, using the stream's default format: a bool becomes 1 or 0 and
// a double keeps six significant digits, so pi / 2 reads 1.5708. Expected texts in tests have to
// follow this.
template <class... Values>
std::string Join(const Values&... values) {
  std::ostringstream out;
  bool first = true;
  ((out << (first ? "" : " ") << values, first = false), ...);
  return out.str();
}

}  // namespace

// Only the size is set, and the drawing overrides below store no pixels.
RecordingImage::RecordingImage(int width, int height) {
  mWidth = width;
  mHeight = height;
}

// Both lists grow together, so boundContexts[i] is the context that was bound when calls[i] was
// made.
void RecordingImage::Record(const std::string& slot, const std::string& arguments) {
  calls.push_back({slot, arguments});
  boundContexts.push_back(mGraphics);
}

void RecordingImage::FillRect(const Rect& rect, const Color& color, int drawMode) {
  Record("FillRect", Join(Text(rect), Text(color), drawMode));
}

void RecordingImage::DrawRect(const Rect& rect, const Color& color, int drawMode) {
  Record("DrawRect", Join(Text(rect), Text(color), drawMode));
}

void RecordingImage::DrawLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode) {
  Record("DrawLine", Join(x1, y1, x2, y2, Text(color), drawMode));
}

// The source appears by its file path, so a test must give its images different paths to tell them
// apart. The pointer is read and must not be null.
void RecordingImage::Blt(Image* source, int x, int y, const Rect& srcRect, const Color& color, int drawMode) {
  Record("Blt", Join(source->mFilePath, x, y, Text(srcRect), Text(color), drawMode));
}

void RecordingImage::BltF(Image* source, float x, float y, const Rect& srcRect, const Rect& clipRect,
                          const Color& color, int drawMode) {
  Record("BltF", Join(source->mFilePath, x, y, Text(srcRect), Text(clipRect), Text(color), drawMode));
}

void RecordingImage::BltRotated(Image* source, float x, float y, const Rect& srcRect, const Rect& clipRect,
                                const Color& color, int drawMode, double angle, float centerX, float centerY) {
  Record("BltRotated",
         Join(source->mFilePath, x, y, Text(srcRect), Text(clipRect), Text(color), drawMode, angle, centerX, centerY));
}

void RecordingImage::StretchBlt(Image* source, const Rect& destRect, const Rect& srcRect, const Rect& clipRect,
                                const Color& color, int drawMode, bool fast) {
  Record("StretchBlt", Join(source->mFilePath, Text(destRect), Text(srcRect), Text(clipRect), Text(color), drawMode,
                            fast));
}

// Of the matrix only the first row's scale and translation entries are logged. Calls that differ
// in other entries give the same text.
void RecordingImage::BltMatrix(Image* source, float x, float y, const Matrix3& matrix, const Rect& clipRect,
                               const Color& color, int drawMode, const Rect& srcRect, bool blend) {
  Record("BltMatrix", Join(source->mFilePath, x, y, matrix.m[0][0], matrix.m[0][2], Text(clipRect), Text(color),
                           drawMode, Text(srcRect), blend));
}

// The triangles are counted but not read, so their vertices do not show in the record.
void RecordingImage::BltTrianglesTex(Image* texture, const TriVertex (*)[3], int count, const Rect& clipRect,
                                     const Color& color, int drawMode, float x, float y, bool blend) {
  Record("BltTrianglesTex", Join(texture->mFilePath, count, Text(clipRect), Text(color), drawMode, x, y, blend));
}

void RecordingImage::BltMirror(Image* source, int x, int y, const Rect& srcRect, const Color& color, int drawMode) {
  Record("BltMirror", Join(source->mFilePath, x, y, Text(srcRect), Text(color), drawMode));
}

void RecordingImage::MirrorStretchBlt(Image* source, const Rect& destRect, const Rect& srcRect, const Rect& clipRect,
                                      const Color& color, int drawMode, bool fast) {
  Record("MirrorStretchBlt", Join(source->mFilePath, Text(destRect), Text(srcRect), Text(clipRect), Text(color),
                                  drawMode, fast));
}

// Logged like the drawing calls, with empty arguments, so their place among them can be checked.
void RecordingImage::begin_draw() { Record("begin_draw", ""); }

void RecordingImage::end_draw() { Record("end_draw", ""); }

// The glyph image is borrowed: the font and its duplicates keep the bare pointer, and the image
// must outlive them all.
TestFont::TestFont(Image* glyphs) : glyphs_(glyphs) {
  mAscent = 8;
  mAscentPadding = 2;
  mHeight = 11;
  mLineSpacingOffset = 1;
}

int TestFont::CharWidth(wchar_t c) { return c == L'W' ? 9 : 6; }

// A plain sum without kerning, the same advance DrawString uses. "Wo " is 9 + 6 + 6 = 21.
int TestFont::StringWidth(const std::wstring& text) {
  int width = 0;
  for (wchar_t c : text) width += CharWidth(c);
  return width;
}

void TestFont::DrawString(Graphics* g, int x, int y, const std::wstring& text, const Color& color, const Rect&) {
  // Recorded before the glyph check, so a font without glyphs still logs its strings. The clip
  // rectangle is neither used nor recorded.
  drawn.push_back({text, x, y, color.ToARGB()});
  if (glyphs_ == nullptr) return;
  // The context's colour and colorize flag are saved here and put back at the end, so that drawing
  // text leaves the caller's state as it was.
  const Color before = g->GetColor();
  const bool colorized = g->GetColorizeImages();
  g->SetColor(color);
  g->SetColorizeImages(true);
  for (wchar_t c : text) {
    // y is the baseline: the block starts at y − 8 + 1 = y − 7 and its seven rows end at y − 1,
    // just above it.
    if (c != L' ') g->DrawImage(glyphs_, x, y - mAscent + 1, Rect(0, 0, 5, 7));
    // Spaces advance too, outside the condition, so the drawn text matches StringWidth.
    x += CharWidth(c);
  }
  g->SetColor(before);
  g->SetColorizeImages(colorized);
}

void TestHost::RemoveMemoryImage(MemoryImage* image) {
  // Erases every entry equal to the pointer and does nothing if there is none. The release of 3-D
  // data below is noted in either case.
  live.erase(std::remove(live.begin(), live.end(), image), live.end());
  Remove3DData(image);
}

// A zero fill stands for failure and leaves the image alone. Otherwise each pixel gets the same
// value, for which mBits must already hold width × height words.
bool TestHost::ReadBackImageBits(MemoryImage* image) {
  if (readBackFill == 0) return false;
  std::fill_n(image->mBits.get(), static_cast<std::size_t>(image->mWidth) * image->mHeight, readBackFill);
  return true;
}

}  // namespace display_test
