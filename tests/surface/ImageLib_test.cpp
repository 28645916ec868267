// Loading pictures by name: decoder order and alpha pictures, and the PNG,
// JPEG, TGA and JPEG 2000 readers and writers on files written at run time.
#include "engine/ImageLib.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "platform/j2k_codec.hpp"
#include "platform/builtin_module.hpp"
#include "platform/memory_status.hpp"
#include "support/ResidentMemory.hpp"
#include "support/TempFolder.hpp"
#include "surface/picture_fixtures.hpp"

using picture_fixtures::Pixels;
using test_support::TempFolder;
using test_support::write_file;

namespace {

// Copies the pixels out, so the result may outlive the image. The width is widened before the
// multiplication, which keeps the product out of int range trouble.
std::vector<std::uint32_t> Bits(const ImageLib::Image& image) {
  return std::vector<std::uint32_t>(image.GetBits(),
                                    image.GetBits() + static_cast<std::size_t>(image.GetWidth()) * image.GetHeight());
}

// Works on its own copy, so the caller's picture keeps its alpha.
std::vector<std::uint32_t> Opaque(std::vector<std::uint32_t> argb) {
  for (std::uint32_t& pixel : argb) pixel |= 0xFF000000u;
  return argb;
}

// A uniform picture of one colour.
Pixels Solid(int width, int height, std::uint32_t argb) {
  return Pixels{width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height, argb)};
}

// Compares the four bytes one by one, alpha included, as a plain difference would mislead: 0x10FF
// and 0x1100 are 1 apart as numbers, yet their lowest channels are 255 apart.
bool NearlyEqual(std::uint32_t a, std::uint32_t b, int tolerance) {
  for (int shift = 0; shift < 32; shift += 8)
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > tolerance)
      return false;
  return true;
}

// Load goes through the lookup by name; tests of a single format write a file and call its reader
// directly.
class ImageLibTest : public ::testing::Test {
 protected:
  std::unique_ptr<ImageLib::Image> Load(const std::string& name, bool lookForAlpha = true) {
    return ImageLib::LoadImageByName(folder.file(name), lookForAlpha);
  }
  void Write(const std::string& name, const std::string& bytes) { write_file(folder.file(name), bytes); }

  // GoogleTest builds a new fixture object for each test, so pictures written by one test are not
  // found by another's search for a name or an alpha picture.
  TempFolder folder;
};

// ---- The loader --------------------------------------------------------

TEST_F(ImageLibTest, NameWithoutExtensionTriesDecodersInOrder) {
  Write("ball.png", picture_fixtures::PngBytes(Solid(2, 2, 0xFF0000FF), picture_fixtures::PngKind::rgba));
  // Both files answer to the bare name, one blue and one red. A red result shows that JPEG is
  // tried before PNG; the tolerance of 8 allows for JPEG's losses.
  Write("ball.jpg", picture_fixtures::JpegBytes(Solid(2, 2, 0xFFFF0000), picture_fixtures::JpegKind::rgb));
  const auto image = Load("ball", false);
  ASSERT_NE(image, nullptr);
  EXPECT_TRUE(NearlyEqual(image->GetBits()[0], 0xFFFF0000, 8)) << std::hex << image->GetBits()[0];

  // The extension chooses the decoder whatever its case; the file name it
  // is given carries the decoder's lower-case extension.
  const auto png = Load("ball.PNG", false);
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(png->GetBits()[0], 0xFF0000FFu);
  // A named extension is binding: ball.jpg and ball.png exist, but the loader does not fall back
  // to them.
  EXPECT_EQ(Load("ball.bmp", false), nullptr);
}

TEST_F(ImageLibTest, DotInFolderNameIsNoExtension) {
  test_support::make_folder(folder.file("data.v2"));
  Write("data.v2/ball.tga", picture_fixtures::TgaBytes(Solid(1, 1, 0x80112233)));
  // The only dot in this part of the path stands before the last slash. Taken for an extension it
  // would read "v2/ball", which fits no decoder, and the TGA file would not be found.
  const auto image = Load("data.v2/ball", false);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->GetBits()[0], 0x80112233u);
}

TEST_F(ImageLibTest, AlphaPictureMerges) {
  const Pixels colour = Solid(2, 1, 0xFF102030);
  // The level is taken from the colour channels, not from the alpha picture's own alpha, which is
  // 0xFF throughout: blue 0x40 turns 0xFF102030 into 0x40102030.
  const Pixels alpha{2, 1, {0xFF000040, 0xFF0000C0}};
  Write("images/ball.png", picture_fixtures::PngBytes(colour, picture_fixtures::PngKind::rgba));
  Write("images/_ball.png", picture_fixtures::PngBytes(alpha, picture_fixtures::PngKind::rgba));
  const auto image = Load("images/ball.png");
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(Bits(*image), (std::vector<std::uint32_t>{0x40102030, 0xC0102030}));
  // Without the look-for-alpha flag no alpha picture is read.
  EXPECT_EQ(Bits(*Load("images/ball.png", false)), colour.argb);
}

TEST_F(ImageLibTest, TrailingUnderscoreAlphaPictureTriesEveryDecoder) {
  Write("ball.png", picture_fixtures::PngBytes(Solid(2, 1, 0xFF102030), picture_fixtures::PngKind::rgba));
  // Both pixels use index 1, whose blue of 0x77 becomes the alpha. The alpha picture is a GIF
  // while the colour picture is a PNG, so the two extensions need not agree.
  picture_fixtures::GifFile gif{true, {0xFF000000, 0xFF000077}, -1, false, {{2, 1, {1, 1}, {}, false, 2, false}}};
  Write("ball_.gif", picture_fixtures::GifBytes(gif));
  const auto image = Load("ball.png");
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(Bits(*image), (std::vector<std::uint32_t>{0x77102030, 0x77102030}));
}

TEST_F(ImageLibTest, AlphaPictureOfAnotherSizeIsIgnored) {
  const Pixels colour = Solid(2, 2, 0xFF102030);
  Write("ball.png", picture_fixtures::PngBytes(colour, picture_fixtures::PngKind::rgba));
  Write("_ball.png", picture_fixtures::PngBytes(Solid(1, 1, 0xFF000010), picture_fixtures::PngKind::rgba));
  // A 1 × 1 alpha picture cannot cover 2 × 2 pixels, so the colour picture comes back whole, with
  // its alpha still 0xFF and not 0x10.
  EXPECT_EQ(Bits(*Load("ball.png")), colour.argb);
}

TEST_F(ImageLibTest, AlphaOnlyPictureTakesThisThreadsFillColour) {
  Write("_glow.png", picture_fixtures::PngBytes(Solid(1, 1, 0xFF000080), picture_fixtures::PngKind::rgba));
  // There is no glow.png, so the colour comes from gAlphaFillColor, white unless changed, and the
  // alpha from the picture's blue of 0x80.
  EXPECT_EQ(Load("glow.png")->GetBits()[0], 0x80FFFFFFu);

  ImageLib::gAlphaFillColor = 0x00123456;
  std::uint32_t otherThread = 0;
  // The new thread starts with its own default fill colour, so it sees white although this thread
  // has just chosen another. The join comes before otherThread is read, so the two threads do not
  // race for it.
  std::thread([&] { otherThread = Load("glow.png")->GetBits()[0]; }).join();
  EXPECT_EQ(otherThread, 0x80FFFFFFu);
  EXPECT_EQ(Load("glow.png")->GetBits()[0], 0x80123456u);
  // Later tests run on this same thread and would otherwise inherit the changed colour.
  ImageLib::gAlphaFillColor = 0x00FFFFFF;
}

// ---- PNG -----------------------------------------------------------------

TEST_F(ImageLibTest, PngColourTypesComeOutAsArgb) {
  const Pixels gradient = picture_fixtures::Gradient(13, 9);
  std::vector<std::uint32_t> grey;
  for (std::uint32_t pixel : gradient.argb) {
    // The grey file is expected to carry each pixel's green channel, repeated in red, green and
    // blue.
    const std::uint32_t g = (pixel >> 8) & 0xFF;
    grey.push_back(0xFF000000u | g << 16 | g << 8 | g);
  }
  // Kinds without an alpha channel must come out opaque, the others with the gradient's alpha. PNG
  // is lossless, so the comparison is exact, also for 16-bit samples brought down to eight.
  const struct {
    picture_fixtures::PngKind kind;
    std::vector<std::uint32_t> expected;
  } cases[] = {
      {picture_fixtures::PngKind::rgba, gradient.argb},
      {picture_fixtures::PngKind::rgb, Opaque(gradient.argb)},
      {picture_fixtures::PngKind::grey, grey},
      {picture_fixtures::PngKind::palette_with_transparency, gradient.argb},
      {picture_fixtures::PngKind::rgba16, gradient.argb},
      {picture_fixtures::PngKind::rgba_interlaced, gradient.argb},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(static_cast<int>(test.kind));
    Write("picture.png", picture_fixtures::PngBytes(gradient, test.kind));
    const auto image = ImageLib::ReadPNGImage(folder.file("picture.png"));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetWidth(), 13);
    EXPECT_EQ(image->GetHeight(), 9);
    EXPECT_EQ(Bits(*image), test.expected);
  }
}

TEST_F(ImageLibTest, PngWrittenAndReadBackKeepsAllChannels) {
  const Pixels gradient = picture_fixtures::Gradient(17, 5);
  ASSERT_TRUE(ImageLib::WritePNGImage(folder.file("out.png"), ImageLib::Image(17, 5, gradient.argb)));
  EXPECT_EQ(Bits(*ImageLib::ReadPNGImage(folder.file("out.png"))), gradient.argb);
  // The writer does not create the missing folder, and in the next case it refuses an image
  // without pixels, for which PNG has no valid size.
  EXPECT_FALSE(ImageLib::WritePNGImage(folder.file("missing/out.png"), ImageLib::Image(17, 5, gradient.argb)));
  EXPECT_FALSE(ImageLib::WritePNGImage(folder.file("empty.png"), ImageLib::Image()));
}

TEST_F(ImageLibTest, DamagedPngGivesNothing) {
  const std::string good = picture_fixtures::PngBytes(picture_fixtures::Gradient(40, 40), picture_fixtures::PngKind::rgba);
  std::string flipped = good;
  flipped[good.size() / 2] ^= 0x55;  // inside the compressed data: its CRC fails
  std::string huge = picture_fixtures::PngBytes(Solid(1, 1, 0), picture_fixtures::PngKind::rgba);
  // The width is a big-endian number at byte 16, after the 8-byte signature and the length and
  // type of the first chunk: 0x5000 is 20480.
  huge[16] = 0x00, huge[17] = 0x00, huge[18] = 0x50, huge[19] = 0x00;  // 20480 pixels wide
  // The last 12 bytes are the empty end chunk: length, type and CRC. Even a file that lacks
  // nothing else is refused, unlike a GIF or JPEG cut short.
  const std::string cases[] = {"", good.substr(0, 8), good.substr(0, good.size() / 2), good.substr(0, good.size() - 12),
                               flipped, huge, "not a picture at all"};
  for (const std::string& bytes : cases) {
    Write("bad.png", bytes);
    EXPECT_EQ(ImageLib::ReadPNGImage(folder.file("bad.png")), nullptr) << bytes.size();
  }
  EXPECT_EQ(ImageLib::ReadPNGImage(folder.file("absent.png")), nullptr);
}

// ---- JPEG ----------------------------------------------------------------

TEST_F(ImageLibTest, JpegColourAndGreyAreOpaque) {
  // Smooth channels, which JPEG keeps closely.
  Pixels gradient{16, 16, {}};
  // Red grows by 16 with x and green by 16 with y, so x = 3, y = 2 gives 0x80302080. The alpha of
  // 0x80 has no place in a JPEG and must read back as 0xFF.
  for (std::uint32_t y = 0; y < 16; ++y)
    for (std::uint32_t x = 0; x < 16; ++x) gradient.argb.push_back(0x80000000u | x * 16 << 16 | y * 16 << 8 | 0x80);
  Write("colour.jpg", picture_fixtures::JpegBytes(gradient, picture_fixtures::JpegKind::rgb));
  const auto colour = ImageLib::ReadJPEGImage(folder.file("colour.jpg"));
  ASSERT_NE(colour, nullptr);
  const std::vector<std::uint32_t> opaque = Opaque(gradient.argb);
  for (std::size_t i = 0; i < opaque.size(); ++i)
    ASSERT_TRUE(NearlyEqual(colour->GetBits()[i], opaque[i], 24)) << i;

  Write("grey.jpg", picture_fixtures::JpegBytes(gradient, picture_fixtures::JpegKind::grey));
  const auto grey = ImageLib::ReadJPEGImage(folder.file("grey.jpg"));
  ASSERT_NE(grey, nullptr);
  // Checks the form of each pixel, opaque with three equal channels, and leaves its brightness
  // unchecked.
  for (std::uint32_t pixel : Bits(*grey)) {
    ASSERT_EQ(pixel >> 24, 0xFFu);
    ASSERT_EQ((pixel >> 16) & 0xFF, pixel & 0xFF);
    ASSERT_EQ((pixel >> 8) & 0xFF, pixel & 0xFF);
  }
}

TEST_F(ImageLibTest, JpegWriterDropsAlpha) {
  // The alpha of 0x20 is dropped, not multiplied in: red stays near 0xC0, where blending with
  // black would bring it down to about 0x18.
  ASSERT_TRUE(ImageLib::WriteJPEGImage(folder.file("out.jpg"), ImageLib::Image(8, 8, Solid(8, 8, 0x20C08040).argb), 90));
  const auto image = ImageLib::ReadJPEGImage(folder.file("out.jpg"));
  ASSERT_NE(image, nullptr);
  EXPECT_TRUE(NearlyEqual(image->GetBits()[0], 0xFFC08040, 4)) << std::hex << image->GetBits()[0];
}

// A file cut short decodes as libjpeg's own tools decode it: the rows the
// data never reached come out as the decoder makes them from blocks without
// data (opaque mid grey), not as holes.
TEST_F(ImageLibTest, JpegEndingEarlyDecodesAsLibjpegDoes) {
  using picture_fixtures::JpegKind;
  using picture_fixtures::JpegLayout;
  // The layout's first two numbers are the horizontal and vertical sampling, as the names of the
  // cases show: 4:2:2 is {2, 1} and 4:4:0 is {1, 2}. The third is nonzero for the case with
  // restarts. An empty layout stands for 4:2:0 in colour.
  struct Case {
    const char* name;
    int width;
    int height;
    JpegKind kind;
    JpegLayout layout;
  };
  // Sizes such as 83 × 157 do not divide into whole blocks, so the last column and row of blocks
  // reach past the picture's edge.
  const Case cases[] = {
      {"4:2:0", 96, 200, JpegKind::rgb, {}},
      {"4:2:0, odd size", 83, 157, JpegKind::rgb, {}},
      {"4:4:4", 64, 120, JpegKind::rgb, {1, 1, 0}},
      {"4:2:2", 64, 120, JpegKind::rgb, {2, 1, 0}},
      {"4:4:0", 64, 120, JpegKind::rgb, {1, 2, 0}},
      {"grey", 64, 130, JpegKind::grey, {}},
      {"4:2:0, restarts", 96, 200, JpegKind::rgb, {2, 2, 1}},
  };
  for (const Case& c : cases) {
    const std::string whole = picture_fixtures::JpegBytes(picture_fixtures::Gradient(c.width, c.height), c.kind, c.layout);
    const std::size_t scan = whole.find("\xFF\xDA");
    ASSERT_NE(scan, std::string::npos);
    for (const double kept : {0.0, 0.1, 0.35, 0.5, 0.8, 0.97}) {
      // The scan header with three components takes 14 bytes, marker included, so a share of 0.0
      // leaves a colour file no data at all. With the scan at 600 in a file of 2614 bytes, 0.5
      // cuts at 614 + 1000 = 1614. A grey header is four bytes shorter, so a grey file keeps a few
      // bytes of data even at 0.0.
      const std::size_t cut = scan + 14 + static_cast<std::size_t>(kept * static_cast<double>(whole.size() - scan - 14));
      const std::string bytes = whole.substr(0, cut);
      Write("short.jpg", bytes);
      const auto image = ImageLib::ReadJPEGImage(folder.file("short.jpg"));
      ASSERT_NE(image, nullptr) << c.name << " cut at " << cut;
      // The reference decodes the same cut bytes, so the pixels must match exactly, in the part
      // made up after the end of the data too.
      EXPECT_EQ(Bits(*image), picture_fixtures::JpegDecodedByLibjpeg(bytes).argb) << c.name << " cut at " << cut;
    }
  }
}

// libjpeg makes the rows after the end of a short file out of nothing; a few
// hundred bytes declaring the largest picture would cost seconds of decoding.
// The bands the data reaches are decoded, the rest is copied, not decoded.
TEST_F(ImageLibTest, JpegEndingEarlyCostsOnlyWhatItsDataHolds) {
  std::string bytes = picture_fixtures::JpegBytes(picture_fixtures::Gradient(16, 16), picture_fixtures::JpegKind::rgb);
  const std::size_t frame = bytes.find("\xFF\xC0");
  ASSERT_NE(frame, std::string::npos);
  // After the two marker bytes come the length, two bytes, and the precision, one byte; the height
  // then starts at 5 and the width at 7, high byte first. 0x2000 is 8192.
  bytes[frame + 5] = bytes[frame + 7] = 0x20;  // 8192 × 8192
  bytes[frame + 6] = bytes[frame + 8] = 0x00;
  const std::size_t scan = bytes.find("\xFF\xDA");
  ASSERT_NE(scan, std::string::npos);
  // The segment's length counts itself but not the marker, hence the 2. It is small enough for its
  // low byte alone, at scan + 3. With three components it is 12, so the cut falls at scan + 78 and
  // leaves 64 bytes of data.
  Write("short.jpg", bytes.substr(0, scan + 2 + static_cast<unsigned char>(bytes[scan + 3]) + 64));

  const std::uint64_t before = platform::process_memory_bytes();
  const auto image = ImageLib::ReadJPEGImage(folder.file("short.jpg"));
  ASSERT_NE(image, nullptr);
  // The picture's own 256 MB, filled, and little besides.
  EXPECT_TRUE(test_support::ResidentGrowthBelow(before, (256u + 64u) << 20));
  ASSERT_EQ(image->GetWidth(), 8192);
  ASSERT_EQ(image->GetHeight(), 8192);
  EXPECT_EQ(image->GetBits()[0] >> 24, 0xFFu);
  // A block without data has zero coefficients, and JPEG adds 128 to every sample, so brightness
  // and both colour differences are neutral: 0x80 in each channel.
  EXPECT_EQ(image->GetBits()[std::size_t{8192} * 8192 - 1], 0xFF808080u);
}

TEST_F(ImageLibTest, UnreadableJpegGivesNothing) {
  const std::string good = picture_fixtures::JpegBytes(picture_fixtures::Gradient(8, 8), picture_fixtures::JpegKind::rgb);
  std::string huge = good;
  // The start-of-frame's height and width: 20000 × 20000.
  const std::size_t frame = huge.find("\xFF\xC0");
  ASSERT_NE(frame, std::string::npos);
  huge[frame + 5] = 0x4E, huge[frame + 6] = 0x20, huge[frame + 7] = 0x4E, huge[frame + 8] = 0x20;
  // The CMYK file is well formed; it is refused because the reader does not take four-channel
  // pictures.
  const std::string cases[] = {
      "", "plain text", good.substr(0, 20),
      picture_fixtures::JpegBytes(picture_fixtures::Gradient(8, 8), picture_fixtures::JpegKind::cmyk), huge};
  for (const std::string& bytes : cases) {
    Write("bad.jpg", bytes);
    EXPECT_EQ(ImageLib::ReadJPEGImage(folder.file("bad.jpg")), nullptr) << bytes.size();
  }
}

// ---- TGA -----------------------------------------------------------------

TEST_F(ImageLibTest, TgaRowsAreStoredBottomFirst) {
  // The file's rows are A B / C D, the bottom row first.
  const std::uint32_t a = 0xFF0000AA, b = 0x800000BB, c = 0x000000CC, d = 0xFF0000DD;
  // The fixture takes the rows top first, as the reader returns them. The id text lies between
  // header and pixels, so a reader that did not skip it would take its letters for colours.
  std::string bytes = picture_fixtures::TgaBytes(Pixels{2, 2, {c, d, a, b}}, 2, 32, "an image id");
  Write("tile.tga", bytes);
  const auto image = ImageLib::ReadTGAImage(folder.file("tile.tga"));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(Bits(*image), (std::vector<std::uint32_t>{c, d, a, b}));

  // A file ending inside the pixels keeps the rows it has; the rest is transparent black.
  Write("short.tga", bytes.substr(0, bytes.size() - 8));
  // Eight bytes are two 32-bit pixels, the row stored last and therefore the top one: c and d are
  // missing, a and b remain.
  EXPECT_EQ(Bits(*ImageLib::ReadTGAImage(folder.file("short.tga"))), (std::vector<std::uint32_t>{0, 0, a, b}));
}

TEST_F(ImageLibTest, UnsupportedTgaGivesNothing) {
  const Pixels pixels = Solid(2, 2, 0xFF123456);
  std::string huge = picture_fixtures::TgaBytes(pixels);
  // Width and height are two bytes each, at 12 and 14 of the header.
  huge[12] = huge[13] = huge[14] = huge[15] = static_cast<char>(0xFF);  // 65535 × 65535
  // Type 2 is uncompressed true colour, refused here at 24 bits a pixel; type 10 is run-length
  // coded and type 3 is grey. The cut at 17 bytes is one short of the 18-byte header.
  const std::string cases[] = {picture_fixtures::TgaBytes(pixels, 2, 24), picture_fixtures::TgaBytes(pixels, 10, 32),
                               picture_fixtures::TgaBytes(pixels, 3, 32), picture_fixtures::TgaBytes(pixels).substr(0, 17),
                               huge};
  for (const std::string& bytes : cases) {
    Write("bad.tga", bytes);
    EXPECT_EQ(ImageLib::ReadTGAImage(folder.file("bad.tga")), nullptr) << bytes.size();
  }
}

// ---- JPEG 2000 -------------------------------------------------------------

class Jpeg2000Test : public ImageLibTest {
 protected:
  // A failed assertion in SetUp makes GoogleTest skip the test body, so no test runs without the
  // codec.
  void SetUp() override { ASSERT_TRUE(ImageLib::LoadJPEG2000Codec()); }
  // Puts the real codec back whatever the test registered; otherwise the next test's SetUp would
  // load the replacement. The result of the free is ignored, since a test may have left nothing
  // loaded.
  void TearDown() override {
    ImageLib::FreeJPEG2000Codec();
    platform::register_module("j2k-codec.dll", platform::j2k_codec_symbol);
  }
};

TEST_F(Jpeg2000Test, CodestreamAndJp2DecodeLosslessAndOpaque) {
  const Pixels gradient = picture_fixtures::Gradient(19, 11);
  for (const bool jp2 : {false, true})
    for (const bool alpha : {false, true}) {
      SCOPED_TRACE(testing::Message() << "jp2 " << jp2 << " alpha " << alpha);
      const std::string name = jp2 ? "picture.jp2" : "picture.j2k";
      Write(name, picture_fixtures::Jpeg2000Bytes(gradient, jp2, alpha));
      const auto image = ImageLib::ReadJPEG2000Image(folder.file(name));
      ASSERT_NE(image, nullptr);
      // The match is exact because the files are lossless. Those written with an alpha channel
      // come back opaque as well.
      EXPECT_EQ(Bits(*image), Opaque(gradient.argb));
    }
  // Through the loader, found by either extension.
  EXPECT_NE(Load("picture", false), nullptr);
}

TEST_F(Jpeg2000Test, DamagedStreamsGiveNothing) {
  const std::string good = picture_fixtures::Jpeg2000Bytes(picture_fixtures::Gradient(32, 32), false, false);
  // The file is a bare codestream, whose first four bytes are just two markers. A stream cut in
  // half gives no picture, not the part that was there.
  const std::string cases[] = {"", "junk", good.substr(0, 4), good.substr(0, 60), good.substr(0, good.size() / 2)};
  for (const std::string& bytes : cases) {
    Write("bad.j2k", bytes);
    EXPECT_EQ(ImageLib::ReadJPEG2000Image(folder.file("bad.j2k")), nullptr) << bytes.size();
  }
}

// Stands for a library that loads but exports none of the functions asked for.
void* NoEntryPoints(const char*) { return nullptr; }

int OldVersion() { return 0x110000; }

// Replaces the version function and passes every other name on to the real codec, so the version
// alone can be the reason for a refusal.
void* OldCodec(const char* name) {
  // The static_cast lets the compiler check OldVersion against the expected signature before
  // reinterpret_cast erases the type.
  if (std::string(name) == "_J2K_getVersion@0") return reinterpret_cast<void*>(static_cast<platform::J2KGetVersion>(OldVersion));
  return platform::j2k_codec_symbol(name);
}

TEST_F(Jpeg2000Test, MissingOrUnusableCodecLeavesOtherFormatsAlone) {
  Write("picture.j2k", picture_fixtures::Jpeg2000Bytes(Solid(4, 4, 0xFF445566), false, false));
  Write("picture.png", picture_fixtures::PngBytes(Solid(4, 4, 0xFF445566), picture_fixtures::PngKind::rgba));

  // SetUp has already loaded the real codec, which has to go before another module can take its
  // place.
  ImageLib::FreeJPEG2000Codec();
  platform::register_module("j2k-codec.dll", nullptr);
  EXPECT_FALSE(ImageLib::LoadJPEG2000Codec());
  EXPECT_EQ(ImageLib::ReadJPEG2000Image(folder.file("picture.j2k")), nullptr);
  EXPECT_NE(ImageLib::ReadPNGImage(folder.file("picture.png")), nullptr);

  for (platform::SymbolLookup unusable : {NoEntryPoints, OldCodec}) {
    platform::register_module("j2k-codec.dll", unusable);
    // Loading succeeds with both replacements; what is wrong with them shows at the first read,
    // which gives no picture and lets go of the library.
    ASSERT_TRUE(ImageLib::LoadJPEG2000Codec());
    EXPECT_EQ(ImageLib::ReadJPEG2000Image(folder.file("picture.j2k")), nullptr);
    // The unusable library was freed: nothing is left to free.
    EXPECT_FALSE(ImageLib::FreeJPEG2000Codec());
  }
}

}  // namespace
