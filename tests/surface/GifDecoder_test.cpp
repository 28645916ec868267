// The GIF decoder on hand-made files: extensions, transparency, colour
// tables, interlacing, code-size growth, full tables and damaged data.
#include <gtest/gtest.h>

#include "engine/ImageLib.hpp"
#include "platform/memory_status.hpp"
#include "support/ResidentMemory.hpp"
#include "support/TempFolder.hpp"
#include "surface/picture_fixtures.hpp"

using picture_fixtures::GifFile;
using picture_fixtures::GifPicture;

namespace {

// Indices 0 to 3 fit the two bits of Pattern's default code size.
const std::vector<std::uint32_t> kFourColours = {0xFF000000, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF};

// Index x + y × 3 modulo the colour count: each row differs from the next.
GifPicture Pattern(int width, int height, int colours, int minimumCodeSize = 2) {
  // The two empty lists are the indices, filled below, and the local colour table, left empty so
  // that the file's global table applies.
  GifPicture picture{width, height, {}, {}, false, minimumCodeSize};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) picture.indices.push_back(static_cast<std::uint8_t>((x + y * 3) % colours));
  return picture;
}

// Pseudo-random indices: nearly every pair is new, so the table fills fast.
GifPicture Noise(int width, int height) {
  GifPicture picture{width, height, {}, {}, false, 8};
  std::uint32_t state = 12345;
  for (int i = 0; i < width * height; ++i) {
    // The fixed seed gives the same picture on every run. Bits 16 to 23 are taken because the low
    // bits of such a generator repeat after a short period.
    state = state * 1103515245u + 12345u;
    picture.indices.push_back(static_cast<std::uint8_t>(state >> 16));
  }
  return picture;
}

// Entry i has red i and blue 255 - i, so entry 10 is 0xFF0A00F5. The entries all differ, and
// exchanged red and blue channels would show. The count may not exceed 256, or the red value would
// run into the alpha byte.
std::vector<std::uint32_t> Palette(int count) {
  std::vector<std::uint32_t> colours;
  for (int i = 0; i < count; ++i)
    colours.push_back(0xFF000000u | static_cast<std::uint32_t>(i) << 16 | static_cast<std::uint32_t>(255 - i));
  return colours;
}

std::vector<std::uint32_t> Expected(const GifPicture& picture, const std::vector<std::uint32_t>& colours,
                                    int transparent = -1) {
  std::vector<std::uint32_t> pixels;
  // The index is widened to int for the comparison, so the default of -1 matches none of them. A
  // transparent pixel loses its colour as well as its alpha.
  for (std::uint8_t index : picture.indices) pixels.push_back(index == transparent ? 0u : colours[index]);
  return pixels;
}

class GifDecoderTest : public ::testing::Test {
 protected:
  std::unique_ptr<ImageLib::Image> Decode(const std::string& bytes) {
    test_support::write_file(folder.file("picture.gif"), bytes);
    return ImageLib::ReadGIFImage(folder.file("picture.gif"));
  }
  std::vector<std::uint32_t> Pixels(const std::string& bytes) {
    const auto image = Decode(bytes);
    // A refused file becomes an empty vector, so a test fails on the comparison instead of reading
    // through null.
    if (image == nullptr) return {};
    return std::vector<std::uint32_t>(image->GetBits(),
                                      image->GetBits() + static_cast<std::size_t>(image->GetWidth()) * image->GetHeight());
  }

  test_support::TempFolder folder;
};

TEST_F(GifDecoderTest, ExtensionsChangeNothingButTheTransparentIndex) {
  const GifPicture picture = Pattern(7, 5, 4);
  const std::vector<std::uint32_t> plain = Expected(picture, kFourColours);
  EXPECT_EQ(Pixels(picture_fixtures::GifBytes(GifFile{false, kFourColours, -1, false, {picture}})), plain);
  EXPECT_EQ(Pixels(picture_fixtures::GifBytes(GifFile{true, kFourColours, -1, true, {picture}})), plain);
  EXPECT_EQ(Pixels(picture_fixtures::GifBytes(GifFile{true, kFourColours, 3, true, {picture}})),
            Expected(picture, kFourColours, 3));

  // A graphic control without the transparency bit names no transparent index.
  std::string unflagged = picture_fixtures::GifBytes(GifFile{true, kFourColours, 3, false, {picture}});
  // In a graphic control extension the flags byte follows the three bytes searched for, and its
  // lowest bit announces transparency. Clearing it leaves the index 3 in place further on, which
  // must then be ignored.
  unflagged[unflagged.find("!\xF9\x04") + 3] = 0;
  EXPECT_EQ(Pixels(unflagged), plain);
}

TEST_F(GifDecoderTest, LocalTableOverridesGlobalAndTableSizesDecode) {
  // The indices reach 15 + 15 × 3 = 60, far past the four global entries, so decoding with the
  // wrong table cannot pass.
  GifPicture picture = Pattern(16, 16, 256, 8);
  picture.localColours = Palette(256);
  EXPECT_EQ(Pixels(picture_fixtures::GifBytes(GifFile{true, kFourColours, -1, false, {picture}})),
            Expected(picture, picture.localColours));

  // Two colours would need one bit, but GIF allows no code size below 2, so the default stays.
  const GifPicture twoColours = Pattern(9, 3, 2);
  const std::vector<std::uint32_t> black_white = {0xFF000000, 0xFFFFFFFF};
  EXPECT_EQ(Pixels(picture_fixtures::GifBytes(GifFile{true, black_white, -1, false, {twoColours}})),
            Expected(twoColours, black_white));
}

TEST_F(GifDecoderTest, InterlacedRowsComeOutInPlace) {
  // The heights leave different passes empty: 1 has row 0 alone, 2 has nothing in the second and
  // third pass, 5 fills all four, and 10 and 17 give the first pass two and three rows.
  for (const int height : {1, 2, 5, 10, 17}) {
    SCOPED_TRACE(height);
    const GifPicture picture = Pattern(6, height, 4);
    // The file holds the rows in pass order: 0, 8, ...; 4, 12, ...; 2, 6, ...; 1, 3, ...
    GifPicture stored = picture;
    stored.interlaced = true;
    stored.indices.clear();
    for (const auto& [start, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}})
      for (int row = start; row < height; row += step)
        stored.indices.insert(stored.indices.end(), picture.indices.begin() + row * 6,
                              picture.indices.begin() + (row + 1) * 6);
    EXPECT_EQ(Pixels(picture_fixtures::GifBytes(GifFile{true, kFourColours, -1, false, {stored}})),
              Expected(picture, kFourColours));
  }
}

// Codes start at nine bits for 8-bit pixels, and 258 to 4095 leave room for 3838 new entries. With
// nearly one code for each of the 10000 pixels, the table has to be cleared and the width reset
// along the way.
TEST_F(GifDecoderTest, CodeSizeGrowsToTwelveBitsAndRestartsAtClear) {
  const GifPicture picture = Noise(100, 100);  // fills the table more than twice
  EXPECT_EQ(Pixels(picture_fixtures::GifBytes(GifFile{true, Palette(256), -1, false, {picture}})),
            Expected(picture, Palette(256)));
}

// Once all 4096 codes are taken and no clear follows, the decoder has to stop adding entries and
// go on reading twelve-bit codes.
TEST_F(GifDecoderTest, FullTableWithoutClearKeepsDecoding) {
  GifPicture picture = Noise(100, 100);
  picture.deferClear = true;
  EXPECT_EQ(Pixels(picture_fixtures::GifBytes(GifFile{true, Palette(256), -1, false, {picture}})),
            Expected(picture, Palette(256)));
}

TEST_F(GifDecoderTest, OnlyTheFirstPictureIsRead) {
  GifPicture second = Pattern(3, 3, 4);
  // Size and order both differ from the first picture, so a decoder that went on to the second one
  // would give other pixels.
  std::reverse(second.indices.begin(), second.indices.end());
  const GifPicture first = Pattern(4, 2, 4);
  EXPECT_EQ(Pixels(picture_fixtures::GifBytes(GifFile{true, kFourColours, -1, false, {first, second}})),
            Expected(first, kFourColours));
}

TEST_F(GifDecoderTest, PictureWithoutColourTableIsTransparentBlack) {
  const GifPicture picture = Pattern(16, 16, 256, 8);
  EXPECT_EQ(Pixels(picture_fixtures::GifBytes(GifFile{true, {}, -1, false, {picture}})),
            std::vector<std::uint32_t>(256, 0u));
  // Indices beyond a small table read the zeroed rest of the palette.
  const std::vector<std::uint32_t> two = {0xFF111111, 0xFF222222};
  const GifPicture wide = Pattern(4, 1, 4);
  EXPECT_EQ(Pixels(picture_fixtures::GifBytes(GifFile{true, two, -1, false, {wide}})),
            (std::vector<std::uint32_t>{0xFF111111, 0xFF222222, 0, 0}));
}

TEST_F(GifDecoderTest, DataEndingEarlyKeepsTheRowsDecoded) {
  const GifPicture picture = Noise(50, 40);
  const std::string whole = picture_fixtures::GifBytes(GifFile{true, Palette(256), -1, false, {picture}});
  const std::vector<std::uint32_t> expected = Expected(picture, Palette(256));
  const std::vector<std::uint32_t> pixels = Pixels(whole.substr(0, whole.size() / 2));
  ASSERT_EQ(pixels.size(), expected.size());
  // Just the first row is compared, because where the data breaks off depends on the code widths.
  // Every palette entry is opaque, so the 0 in the last pixel can only mean that it was not
  // decoded.
  EXPECT_EQ(std::vector<std::uint32_t>(pixels.begin(), pixels.begin() + 50),
            std::vector<std::uint32_t>(expected.begin(), expected.begin() + 50));
  EXPECT_EQ(pixels.back(), 0u);
}

TEST_F(GifDecoderTest, BrokenFilesGiveNothing) {
  const GifPicture picture = Pattern(4, 4, 4);
  const std::string good = picture_fixtures::GifBytes(GifFile{true, kFourColours, -1, false, {picture}});
  auto withCodeSize = [&](int size) {
    std::string bytes = good;
    // The comma opens the image descriptor, ten bytes long, and the code size follows it directly
    // as the picture has no local table. No earlier byte equals a comma: the screen is small and
    // the colours consist of 0x00 and 0xFF.
    bytes[bytes.find(',') + 10] = static_cast<char>(size);
    return bytes;
  };
  std::string zeroWidth = good;
  // The width's low byte is five past the comma; its high byte is already 0 for a width of 4.
  zeroWidth[zeroWidth.find(',') + 5] = 0;
  std::string huge = good;
  huge[huge.find(',') + 5] = huge[huge.find(',') + 6] = static_cast<char>(0xFF);
  // The cuts at 6 and 13 bytes end after the signature and after the screen descriptor. A code
  // size of 12 would begin with thirteen-bit codes, one more than GIF permits.
  const std::string cases[] = {"",          "GIF88a",          good.substr(0, 6),  good.substr(0, 13),
                               "GIF89a\x01\x00\x01\x00\x00\x00\x00;", zeroWidth, huge, withCodeSize(1),
                               withCodeSize(12), withCodeSize(255)};
  for (const std::string& bytes : cases) EXPECT_EQ(Decode(bytes), nullptr) << bytes.size();
}

// A file of a few dozen bytes may declare a picture of any size: beyond what
// the game can show it is refused; up to that, the pixels its data holds are
// decoded and the rest is left transparent black without being written, so it
// costs neither the time nor the memory of the whole.
TEST_F(GifDecoderTest, DeclaredSizeIsCappedAndOnlyTheDataPresentIsWorkedOn) {
  const auto declaring = [](int width, int height) {
    // Three indices are encoded whatever size is declared, so the file stays tiny and its data
    // ends after the third pixel.
    GifPicture picture = Pattern(3, 1, 4);
    picture.width = width;
    picture.height = height;
    return picture_fixtures::GifBytes(GifFile{true, kFourColours, -1, false, {picture}});
  };
  // The limit of 8192 holds for each side by itself: 8193 × 1 is refused though it has few pixels.
  for (const auto& [width, height] : {std::pair{15000, 15000}, {8193, 1}, {1, 8193}})
    EXPECT_EQ(Decode(declaring(width, height)), nullptr) << width << " x " << height;

  const std::string bytes = declaring(8192, 8192);
  EXPECT_LT(bytes.size(), 64u);
  const std::uint64_t before = platform::process_memory_bytes();
  const auto image = Decode(bytes);
  ASSERT_NE(image, nullptr);
  EXPECT_TRUE(test_support::ResidentGrowthBelow(before, 64u << 20));  // the whole would be 256 MB
  ASSERT_EQ(image->GetWidth(), 8192);
  ASSERT_EQ(image->GetHeight(), 8192);
  const std::uint32_t* bits = image->GetBits();
  // The three encoded indices 0, 1 and 2 give the first three colours; the fourth pixel already
  // belongs to the part left clear.
  EXPECT_EQ(std::vector<std::uint32_t>(bits, bits + 4),
            (std::vector<std::uint32_t>{0xFF000000, 0xFFFF0000, 0xFF00FF00, 0}));
  EXPECT_EQ(bits[std::size_t{8192} * 8192 - 1], 0u);
}

}  // namespace
