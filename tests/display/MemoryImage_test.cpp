// In-memory images: pixel forms, derived tables, alpha flags, registration.
#include <gtest/gtest.h>

#include <cstdint>
#include <new>

#include "display_test_support.hpp"
#include "engine/BuildPalette.hpp"
#include "engine/ImageLib.hpp"

namespace {

using namespace Kite;
using display_test::Argb;
using display_test::MakeImage;
using display_test::Pixels;

TEST(MemoryImage, FreshPixelsAreZerosFollowedByTheGuard) {
  MemoryImage image(nullptr);
  image.Create(3, 2);
  const std::uint32_t* bits = image.GetBits();
  for (int i = 0; i < 6; ++i) EXPECT_EQ(bits[i], 0u);
  // The block is one word longer than width × height, so index 6 of a 3 × 2 image can be read and
  // holds the guard.
  EXPECT_EQ(bits[6], MemoryImage::BitsGuard);
  EXPECT_EQ(image.GetBits(), bits) << "built once";
}

TEST(MemoryImage, RegistersWithItsApplicationWhileItLives) {
  display_test::TestHost host;
  display_test::ScopedHost scoped(&host);
  {
    // Built without an argument, the image takes the current application, which ScopedHost has
    // set. The copy joins the live set on its own account.
    MemoryImage image;
    EXPECT_EQ(image.mApp, &host);
    MemoryImage copy(image);
    EXPECT_EQ(host.live, (std::vector<MemoryImage*>{&image, &copy}));
    // The first of the three releases counted at the end. The other two come when the copy and the
    // image are destroyed with the block.
    image.FreeTexture();
    EXPECT_EQ(host.released3D, std::vector<MemoryImage*>{&image});
  }
  EXPECT_TRUE(host.live.empty());
  EXPECT_EQ(host.released3D.size(), 3u) << "leaving the set releases the texture data";
}

TEST(MemoryImage, SetBitsReplacesSizeAndPixels) {
  auto image = MakeImage(2, 2, Argb(255, 1, 1, 1));
  // Read before each comparison because MakeImage has already set bits, so the starting count need
  // not be 0.
  const int changes = image->mChangeCount;
  // Handing an image its own buffer has to be a no-op, as replacing the buffer would free the
  // words being copied from.
  image->SetBits(image->GetBits(), 2, 2, true);
  EXPECT_EQ(image->mChangeCount, changes) << "its own bits: nothing";
  const std::vector<std::uint32_t> wide = {1, 2, 3, 4, 5, 6};
  image->SetBits(wide.data(), 3, 2, false);
  EXPECT_EQ(image->mWidth, 3);
  EXPECT_EQ(image->mHeight, 2);
  EXPECT_EQ(Pixels(*image), wide);
  EXPECT_EQ(image->GetBits()[6], MemoryImage::BitsGuard);
  EXPECT_TRUE(image->mBitsDirty);
  EXPECT_EQ(image->mChangeCount, changes + 1);
}

TEST(MemoryImage, TakesADecodedPictureUncopied) {
  const std::vector<std::uint32_t> pixels = {Argb(255, 1, 2, 3), Argb(0, 0, 0, 0), Argb(128, 4, 5, 6)};
  ImageLib::Image picture(3, 1, pixels);
  // Noted beforehand, since the picture gives up its buffer and returns null afterwards.
  const std::uint32_t* words = picture.GetBits();
  auto image = MakeImage(2, 1, std::vector<std::uint32_t>{Argb(255, 9, 9, 9), Argb(255, 9, 9, 9)});
  // Puts the image in palette form first, so that the test can see the old form being dropped when
  // new pixels arrive.
  ASSERT_TRUE(image->MakePalettised());
  const int changes = image->mChangeCount;

  // Takes over the picture's buffer and size and leaves the picture empty. The second argument
  // asks for the alpha scan at once: alpha 0 sets the transparent flag and alpha 128 the partial
  // one.
  image->TakePicture(picture, true);
  EXPECT_EQ(image->mBits.get(), words) << "the picture's own words";
  EXPECT_FALSE(image->mPalette) << "the old palette form is gone";
  EXPECT_EQ(Pixels(*image), pixels);
  EXPECT_EQ(image->GetBits()[3], MemoryImage::BitsGuard) << "in the room the picture left after its pixels";
  EXPECT_TRUE(image->mHasTrans && image->mHasAlpha) << "scanned at once";
  EXPECT_EQ(image->mChangeCount, changes + 1);
  EXPECT_EQ(picture.GetWidth(), 0);
  EXPECT_EQ(picture.GetBits(), nullptr);

  // The picture was emptied above, so the image becomes 0 × 0 and the guard is its very first
  // word.
  image->TakePicture(picture, false);
  EXPECT_EQ(image->mWidth, 0) << "a picture without pixels leaves an empty image";
  EXPECT_EQ(image->GetBits()[0], MemoryImage::BitsGuard);
}

TEST(PixelWords, ZeroedOrRefusedBeyondMemory) {
  const PixelWords zeroed = ZeroedPixelWords(3);
  EXPECT_EQ(zeroed[0] | zeroed[1] | zeroed[2], 0u);
  EXPECT_NE(AllocatePixelWords(0), nullptr) << "an empty request still gives words to hold";
  // Four bytes for each of SIZE_MAX words wraps around; without the check a far too small block
  // could be handed out.
  EXPECT_THROW(AllocatePixelWords(SIZE_MAX), std::bad_alloc) << "a size in bytes that overflows";
}

TEST(MemoryImage, AlphaFlagsFollowThePixelsLazily) {
  auto image = MakeImage(2, 1, std::vector<std::uint32_t>{Argb(0, 1, 1, 1), Argb(255, 1, 1, 1)});
  EXPECT_TRUE(image->mHasTrans);
  EXPECT_FALSE(image->mHasAlpha);
  // Writing through the pointer tells the image nothing, so the flags stay as they were until
  // NoteBitsChanged is called.
  image->GetBits()[0] = Argb(128, 0, 0, 0);
  image->ScanAlpha();
  EXPECT_TRUE(image->mHasTrans) << "without a change noted nothing is rescanned";
  image->NoteBitsChanged();
  image->ScanAlpha();
  EXPECT_FALSE(image->mHasTrans);
  EXPECT_TRUE(image->mHasAlpha);

  // Create sets both flags until a scan settles them. With no pixel form built the image counts as
  // all zeros: transparent, but without partial alpha.
  image->Create(4, 4);
  EXPECT_TRUE(image->mHasTrans && image->mHasAlpha);
  image->ScanAlpha();  // no form yet
  EXPECT_TRUE(image->mHasTrans);
  EXPECT_FALSE(image->mHasAlpha);
  EXPECT_EQ(image->GetBits()[5], 0u);

  // Sets the flags by hand and switches scanning off for them: the half-transparent fill that
  // follows would otherwise set mHasAlpha.
  image->SetAlphaFlags(false, false);
  image->FillRect(Rect(0, 0, 2, 2), Color(1, 2, 3, 100), 0);
  image->ScanAlpha();
  EXPECT_FALSE(image->mHasTrans || image->mHasAlpha) << "forced flags stay";
  EXPECT_TRUE(image->mBitsDirty);
}

// The scan runs in blocks of words: a telling pixel is found wherever it
// lies, in a block, on a block's edge or in the tail after the last block.
TEST(MemoryImage, AlphaFlagsOfLargeImagesComeFromAnyPixel) {
  struct Case {
    int at;
    std::uint32_t alpha;
    bool trans, partial;
  };
  // Alphas 1 and 254 are the outermost partial values. Index 1022 is the last pixel of 31 × 33 =
  // 1023, a count that is no multiple of a power of two, and an alpha of 255 there must set
  // neither flag.
  const Case cases[] = {{0, 0, true, false},    {63, 0, true, false},    {64, 128, false, true},
                        {640, 1, false, true},  {1000, 254, false, true}, {1022, 0, true, false},
                        {1022, 255, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "alpha " << c.alpha << " at " << c.at);
    std::vector<std::uint32_t> pixels(1023, Argb(255, 9, 9, 9));
    pixels[c.at] = Argb(c.alpha, 9, 9, 9);
    auto image = MakeImage(31, 33, pixels);
    // A scan does its work only after a noted change.
    image->NoteBitsChanged();
    image->ScanAlpha();
    EXPECT_EQ(image->mHasTrans, c.trans);
    EXPECT_EQ(image->mHasAlpha, c.partial);
  }
  std::vector<std::uint32_t> both(1023, Argb(255, 9, 9, 9));
  // A transparent pixel near the start and a partial one near the end: the scan may not stop at
  // the first flag it finds.
  both[5] = Argb(0, 0, 0, 0);
  both[1020] = Argb(40, 0, 0, 0);
  auto image = MakeImage(31, 33, both);
  image->NoteBitsChanged();
  image->ScanAlpha();
  EXPECT_TRUE(image->mHasTrans && image->mHasAlpha);
}

TEST(MemoryImage, PalettesHoldUpTo256Colours) {
  std::vector<std::uint32_t> pixels;
  for (std::uint32_t i = 0; i < 256; ++i) pixels.push_back(Argb(i, i, 255 - i, 7));
  // A repeated colour needs no new entry: 257 pixels still use 256 colours, and the last pixel
  // gets index 3.
  pixels.push_back(pixels[3]);
  auto image = MakeImage(257, 1, pixels);
  ASSERT_TRUE(image->MakePalettised());
  // A successful conversion replaces the 32-bit pixels instead of standing beside them.
  EXPECT_EQ(image->mBits, nullptr);
  EXPECT_TRUE(image->mPalettiseWanted);
  EXPECT_EQ(image->mPaletteIndices[256], 3);
  EXPECT_TRUE(image->MakePalettised()) << "already palettised";
  // Reading the pixels rebuilds the 32-bit form, which ends the palette form; only the wish for
  // one remains.
  EXPECT_EQ(Pixels(*image), pixels);
  EXPECT_EQ(image->mPalette, nullptr) << "the palette form is gone for good";
  EXPECT_TRUE(image->mPalettiseWanted);

  pixels.back() = Argb(1, 2, 3, 4);  // a 257th colour
  auto tooMany = MakeImage(257, 1, pixels);
  // One colour too many makes the conversion fail, clearing the wish and leaving the pixels
  // intact.
  EXPECT_FALSE(tooMany->MakePalettised());
  EXPECT_FALSE(tooMany->mPalettiseWanted);
  EXPECT_EQ(tooMany->mPalette, nullptr);
  EXPECT_EQ(Pixels(*tooMany), pixels);
}

TEST(MemoryImage, UnusedPaletteEntriesLeaveTheAlphaFlagsAlone) {
  // Two colours fill only two of the 256 table entries. Were the others scanned as well, one with
  // a low alpha would set a flag that no pixel deserves.
  auto image = MakeImage(2, 1, std::vector<std::uint32_t>{Argb(255, 1, 1, 1), Argb(255, 2, 2, 2)});
  ASSERT_TRUE(image->MakePalettised());
  image->NoteBitsChanged();
  image->ScanAlpha();
  EXPECT_FALSE(image->mHasTrans);
  EXPECT_FALSE(image->mHasAlpha);
}

TEST(BuildPalette, IndexesInOrderOfFirstAppearance) {
  const std::uint32_t bits[] = {9, 5, 9, 0xFFFFFFFF, 5};
  std::uint8_t indices[5];
  std::uint32_t table[256] = {};
  // A colour gets the next free index when it is first met: 9 becomes 0, 5 becomes 1 and
  // 0xFFFFFFFF becomes 2, and the repeats reuse theirs.
  ASSERT_TRUE(BuildPalette(bits, 5, 1, indices, table));
  EXPECT_EQ(std::vector<std::uint8_t>(indices, indices + 5), (std::vector<std::uint8_t>{0, 1, 0, 2, 1}));
  EXPECT_EQ(std::vector<std::uint32_t>(table, table + 3), (std::vector<std::uint32_t>{9, 5, 0xFFFFFFFF}));
}

TEST(MemoryImage, RunLengthTables) {
  auto row = MakeImage(6, 1, std::vector<std::uint32_t>{0, 0, Argb(255, 0, 0, 0), Argb(255, 1, 0, 0),
                                                          Argb(255, 2, 0, 0), Argb(128, 0, 0, 0)});
  const std::uint8_t* runs = row->GetRLAlpha();
  // Each entry counts the pixels of like alpha from its own place on, itself included. Two
  // transparent, three opaque and one partial pixel give 2 1, 3 2 1 and 1; the differing reds of
  // the opaque ones do not matter.
  EXPECT_EQ(std::vector<std::uint8_t>(runs, runs + 6), (std::vector<std::uint8_t>{2, 1, 3, 2, 1, 1}));

  // Each row here is one pixel wide, so no run is longer than 1 although all three pixels are
  // alike.
  auto column = MakeImage(1, 3, Argb(255, 0, 0, 0));
  runs = column->GetRLAlpha();
  EXPECT_EQ(std::vector<std::uint8_t>(runs, runs + 3), (std::vector<std::uint8_t>{1, 1, 1}));

  auto wide = MakeImage(300, 2, Argb(255, 0, 0, 0));
  runs = wide->GetRLAlpha();
  for (int x = 0; x < 300; ++x) {
    // An entry is a byte, so a run is capped at 255. From x 45 on, 300 - x fits by itself: 255
    // there, 254 at 46, down to 1 at the row's end.
    const int expected = x < 46 ? 255 : 300 - x;
    EXPECT_EQ(runs[x], expected) << x;
    EXPECT_EQ(runs[300 + x], expected) << "runs stop at the row's end";
  }

  // The runs part black pixels from the rest after multiplying by alpha. A red of 200 at alpha 2
  // still leaves 1, so the last pixel joins the non-black run.
  auto additive = MakeImage(4, 1, std::vector<std::uint32_t>{Argb(255, 0, 0, 0), Argb(0, 255, 255, 255),
                                                               Argb(255, 0, 0, 1), Argb(2, 200, 0, 0)});
  runs = additive->GetRLAdditive(nullptr);
  EXPECT_EQ(std::vector<std::uint8_t>(runs, runs + 4), (std::vector<std::uint8_t>{2, 1, 2, 1}))
      << "black once premultiplied: the transparent white too";
  // A noted change throws the table away, so the pointer got before it must not be used any more.
  additive->NoteBitsChanged();
  EXPECT_EQ(additive->mRLAdditive, nullptr);
}

TEST(MemoryImage, DisplayFormatCopies) {
  auto image = MakeImage(3, 1, std::vector<std::uint32_t>{0x80FF0000, 0x00FFFFFF, 0xFF123456});
  const std::uint32_t* native = image->GetNativeAlpha(nullptr);
  // Colours are multiplied by alpha: red 255 at alpha 0x80 becomes 0x80. A fully transparent pixel
  // turns to zero and loses its colour, while an opaque one is unchanged.
  EXPECT_EQ(native[0], 0x80800000u);
  EXPECT_EQ(native[1], 0x00000000u);
  EXPECT_EQ(native[2], 0xFF123456u);

  const Kite::NativeDisplay rgb565 = display_test::MakeDisplay(16, 0xF800, 0x07E0, 0x001F);
  EXPECT_EQ(rgb565.mRedShift, 11u);
  EXPECT_EQ(rgb565.mRedBits, 5u);
  EXPECT_EQ(rgb565.mGreenShift, 5u);
  EXPECT_EQ(rgb565.mGreenBits, 6u);
  auto opaque = MakeImage(1, 1, 0xFFFFFFFFu);
  // On a 16-bit display the alpha stays in the top byte and the colour, packed as 5-6-5, fills the
  // low 16 bits: opaque white gives 0xFFFF there.
  EXPECT_EQ(opaque->GetNativeAlpha(&rgb565)[0], 0xFF00FFFFu);
}

// The shift is the number of zero bits below a mask and the width its number of set bits: 0x7C00
// gives shift 10 and 5 bits.
TEST(NativeDisplay, ChannelShiftsAndWidthsFromTheMasks) {
  const NativeDisplay rgb888 = display_test::MakeDisplay(32, 0x00FF0000, 0x0000FF00, 0x000000FF);
  EXPECT_EQ(rgb888.mRedShift, 16u);
  EXPECT_EQ(rgb888.mRedBits, 8u);
  EXPECT_EQ(rgb888.mBlueShift, 0u);
  NativeDisplay keeps = display_test::MakeDisplay(16, 0x7C00, 0x03E0, 0x001F);
  keeps.SetChannelMasks(0, 0x03E0, 0x001F);  // a zero mask leaves its channel's figures
  EXPECT_EQ(keeps.mRedShift, 10u);
  EXPECT_EQ(keeps.mRedBits, 5u);
  EXPECT_EQ(keeps.mRedMask, 0u);
}

TEST(MemoryImage, DroppedBitsComeBackFromTheDisplayForm) {
  display_test::TestHost host;
  auto image = std::make_unique<MemoryImage>(&host);
  const std::vector<std::uint32_t> pixels = {0x80FF0000, 0x00ABCDEF, 0xFF123456};
  image->SetBits(pixels.data(), 3, 1, true);
  image->DropBits();
  EXPECT_EQ(image->mBits, nullptr);
  EXPECT_TRUE(image->mDropBitsWanted);
  // The pixels are rebuilt from colours multiplied by alpha, which costs accuracy: the red comes
  // back as 0xFE, the transparent pixel's colour is gone, and only the opaque pixel is exact.
  EXPECT_EQ(Pixels(*image), (std::vector<std::uint32_t>{0x80FE0000, 0x00000000, 0xFF123456}));

  // The comparison above rebuilt the 32-bit form, so it has to be dropped again before the copy is
  // made.
  image->DropBits();
  MemoryImage copy(*image);
  EXPECT_NE(copy.mBits, nullptr);
  EXPECT_EQ(image->mBits, nullptr) << "the source lent its 32-bit form for the copy only";
  EXPECT_EQ(Pixels(copy), Pixels(*image));

  host.display = std::make_unique<NativeDisplay>(display_test::MakeDisplay(16, 0xF800, 0x07E0, 0x001F));
  auto sixteen = std::make_unique<MemoryImage>(&host);
  const std::uint32_t opaque = 0xFF8C4A2F;
  sixteen->SetBits(&opaque, 1, 1, true);
  sixteen->DropBits();
  // The low bits of each channel come back as zeros: 0x8C keeps five bits and gives 0x88, 0x4A
  // keeps six and gives 0x48, and 0x2F keeps five and gives 0x28.
  EXPECT_EQ(Pixels(*sixteen), std::vector<std::uint32_t>{0xFF884828}) << "5-6-5 keeps the top bits of each channel";
}

TEST(MemoryImage, DroppingOnThe3DPathWaitsForTheTexture) {
  display_test::TestHost host;
  host.threeD = true;
  MemoryImage image(&host);
  const std::uint32_t pixel = 0xFF010203;
  image.SetBits(&pixel, 1, 1, true);
  // Until a texture exists, these words are the only copy of the picture, so the request is held
  // back, and ReapplyForms does not carry it out either.
  image.DropBits();
  EXPECT_NE(image.mBits, nullptr) << "no texture yet";
  image.ReapplyForms();
  EXPECT_NE(image.mBits, nullptr);

  image.mTextureData = reinterpret_cast<ImageTextureGrid*>(&host);  // stands for a made texture
  image.DropBits();
  EXPECT_EQ(image.mBits, nullptr);
  host.readBackFill = 0xFF0000FF;
  EXPECT_EQ(Pixels(image), std::vector<std::uint32_t>{0xFF0000FF}) << "read back from the texture";
  // The check above has rebuilt the words, so they are cleared by hand to force a second
  // read-back.
  image.mBits.reset();
  host.readBackFill = 0;
  EXPECT_EQ(Pixels(image), std::vector<std::uint32_t>{0}) << "a failed read-back gives zeros";
  // Cleared before the image is destroyed, as the pointer leads to the host and not to texture
  // data that could be released.
  image.mTextureData = nullptr;
}

TEST(MemoryImage, FreeingTablesKeepsAPixelForm) {
  auto image = MakeImage(2, 1, 0xFF336699u);
  image->GetNativeAlpha(nullptr);
  image->GetRLAlpha();
  image->GetRLAdditive(nullptr);
  // Removes the 32-bit words directly, which leaves the display form as the only one holding the
  // pixels.
  image->mBits.reset();
  // Has to rebuild the 32-bit words before letting the display form go, or the picture would be
  // lost. The additive runs go with it, while the alpha runs stay until FreeDerivedData.
  image->FreeNativeAlpha();
  EXPECT_NE(image->mBits, nullptr) << "built before the display form went";
  EXPECT_EQ(image->mNativeAlpha, nullptr);
  EXPECT_EQ(image->mRLAdditive, nullptr);
  EXPECT_NE(image->mRLAlpha, nullptr);
  image->FreeDerivedData();
  EXPECT_EQ(image->mRLAlpha, nullptr);
  EXPECT_EQ(Pixels(*image), (std::vector<std::uint32_t>{0xFF336699, 0xFF336699}));
}

TEST(MemoryImage, CopiesHoldEveryFormButTheTexture) {
  auto image = MakeImage(2, 2, std::vector<std::uint32_t>{1, 2, 3, 0xFF000000});
  // In palette form the image has no 32-bit words, and the copy is expected to have none either.
  ASSERT_TRUE(image->MakePalettised());
  image->GetNativeAlpha(nullptr);
  image->GetRLAlpha();
  image->SetAlphaFlags(true, false);
  image->mTextureData = reinterpret_cast<ImageTextureGrid*>(image.get());
  MemoryImage copy(*image);
  // Cleared as soon as the copy is made, because the pointer leads to the image itself and not to
  // a texture.
  image->mTextureData = nullptr;
  EXPECT_EQ(copy.mTextureData, nullptr);
  EXPECT_EQ(copy.mBits, nullptr);
  ASSERT_NE(copy.mPalette, nullptr);
  // The copy has a palette of its own, so neither image can change or free the other's.
  EXPECT_NE(copy.mPalette.get(), image->mPalette.get());
  EXPECT_EQ(copy.mNativeAlpha[3], image->mNativeAlpha[3]);
  EXPECT_EQ(copy.mRLAlpha[0], image->mRLAlpha[0]);
  EXPECT_TRUE(copy.mForced);
  // The first three pixels have alpha 0, so the display form could not give their colours back.
  // That they survive shows they were read from the palette.
  EXPECT_EQ(Pixels(copy), (std::vector<std::uint32_t>{1, 2, 3, 0xFF000000}));
}

TEST(MemoryImage, LocksHandOutRowsAndUnlockingWritesRescans) {
  auto image = MakeImage(4, 4, 0xFF000000u);
  {
    Image::Lock lock(image.get(), Rect(1, 2, 5, 2), 2);
    EXPECT_EQ(lock.mRect, Rect(1, 2, 3, 2)) << "cut to the image";
    EXPECT_EQ(lock.mPitch, 16);
    // The pitch is in bytes, 4 pixels × 4 = 16, so dividing by 4 gives the step in words to the
    // next row. The partial alpha written there is found when the lock ends.
    lock.mBits[lock.mPitch / 4] = 0x40000000;  // pixel (1, 3)
  }
  EXPECT_TRUE(image->mHasAlpha);
  // Taken after the writing lock has ended, so only the reading lock is judged by it.
  const int changes = image->mChangeCount;
  {
    Image::Lock reading(image.get(), Rect(0, 0, 1, 1), 1);
  }
  EXPECT_EQ(image->mChangeCount, changes) << "unlocking counts no change";
  EXPECT_EQ(image->get_pixel(1, 3), Color(0x40000000u));
}

TEST(MemoryImage, ActsAsTheRasterisersTexture) {
  auto image = MakeImage(2, 2, Argb(255, 1, 2, 3));
  // Goes through the base type, so the calls are those a rasteriser makes when it knows nothing of
  // MemoryImage.
  RasterImage& texture = *image;
  image->GetBits()[0] = 0;
  image->NoteBitsChanged();
  texture.RescanAlphaFlags();
  EXPECT_TRUE(texture.HasTransparentPixels());
  EXPECT_FALSE(texture.HasSemiTransparentPixels());
  EXPECT_EQ(texture.GetWidth(), 2);
  EXPECT_EQ(texture.GetBits(), image->GetBits());
  // Either flag is enough for the format with alpha: here only the transparent one is set, and at
  // the end only the partial one. With both off, the image is offered as 888.
  EXPECT_EQ(image->RasterFormat(), kRasterFormat8888);
  image->SetAlphaFlags(false, false);
  EXPECT_EQ(image->RasterFormat(), kRasterFormat888);
  image->SetAlphaFlags(false, true);
  EXPECT_EQ(image->RasterFormat(), kRasterFormat8888);
}

}  // namespace
