// Images laid out as texture grids on the device: piece sizes for odd image
// sizes, the format from the alpha and the flags, the padding, refresh after
// pixel changes, read-back, and grids made again after a device reset.
#include <gtest/gtest.h>

#include <vector>

#include "d3d/path/d3d_path_support.hpp"
#include "engine/ImageTextureGrid.hpp"
#include "engine/TextureLimits.hpp"

namespace d3d_test {
namespace {

using namespace Kite;
using namespace platform;

// Images are passed to EnsureImageTextures, which cuts them into a grid of device textures held in
// mTextureData, and the grid is then checked against the pixels it came from. Pixel writes through
// GetBits stay unseen until a NoteBitsChanged call, after which the next EnsureImageTextures
// uploads into the existing textures or builds new ones. The driver's live texture count shows
// whether pieces were reused, leaked or released. GetBits can also run the other way and fill
// dropped bits from the textures.
class ImageTextures : public D3DPathTest {
 protected:
  // The assertion is fatal, so gtest skips the test body when the 3-D display could not be set up.
  void SetUp() override { ASSERT_EQ(InitDisplay(true), DDInterface::RESULT_OK); }

  // Sizes come out in the order of mPieces, so comparing the lists checks the order of the pieces
  // as well.
  std::vector<std::pair<int, int>> PieceSizes(const ImageTextureGrid& grid) {
    std::vector<std::pair<int, int>> sizes;
    for (const TexturePiece& piece : grid.mPieces) sizes.emplace_back(piece.width, piece.height);
    return sizes;
  }
};

TEST_F(ImageTextures, OddSizesAreCutIntoPiecesThatWasteLittle) {
  struct Case {
    int width, height;
    int across, down;
    std::vector<std::pair<int, int>> pieces;
    float maxU;
  };
  // The expected maxU is the image width measured in first-piece widths: 100 / 128 = 0.78125
  // inside one piece, but 300 / 256 is above 1 because the image runs on into a second piece.
  const Case cases[] = {
      {100, 100, 1, 1, {{128, 128}}, 0.78125f},
      {300, 50, 2, 1, {{256, 64}, {64, 64}}, 300.0f / 256.0f},  // the remainder 44 rounded up
      {600, 10, 10, 1, {}, 600.0f / 64.0f},
  };
  for (const Case& c : cases) {
    auto image = MakeImage(c.width, c.height, 0xFF336699u);
    ASSERT_TRUE(D3D().EnsureImageTextures(image.get())) << c.width;
    const ImageTextureGrid& grid = *image->mTextureData;
    EXPECT_EQ(grid.mAcross, c.across) << c.width;
    EXPECT_EQ(grid.mDown, c.down) << c.width;
    // An empty list means that the sizes are not compared for that row; the 600-wide image has its
    // first and last pieces checked after the loop instead.
    if (!c.pieces.empty()) {
      EXPECT_EQ(PieceSizes(grid), c.pieces) << c.width;
    }
    EXPECT_FLOAT_EQ(grid.mMaxU, c.maxU) << c.width;
    for (const TexturePiece& piece : grid.mPieces) EXPECT_NE(piece.texture, nullptr);
  }
  auto wide = MakeImage(600, 10, 0xFF336699u);
  ASSERT_TRUE(D3D().EnsureImageTextures(wide.get()));
  EXPECT_EQ(wide->mTextureData->mPieces[0].width, 64);
  // Nine pieces of 64 cover 576 columns, which leaves 24 for the tenth, and 24 rounds up to the
  // power of two 32.
  EXPECT_EQ(wide->mTextureData->mPieces[9].width, 32) << "the remainder 24 rounded up";
}

TEST_F(ImageTextures, FormatFollowsAlphaAndTextureFlags) {
  struct Case {
    std::uint32_t pixel;
    std::uint32_t flags;
    int format;
    std::int32_t memory;
  };
  // Opaque pixels without flags take the 16-bit format, and translucent ones without flags take 32
  // bits to keep their alpha. The memory is counted from the padded piece, not the image: 40 by 40
  // becomes 64 by 64, so 8192 bytes at two bytes a texel and 16384 at four.
  const Case cases[] = {
      {0xFF102030u, 0, TEXFMT_R5G6B5, 64 * 64 * 2},
      {0xFF102030u, TEXFLAG_A8R8G8B8, TEXFMT_A8R8G8B8, 64 * 64 * 4},
      {0x80102030u, TEXFLAG_A4R4G4B4, TEXFMT_A4R4G4B4, 64 * 64 * 2},
      {0x80102030u, 0, TEXFMT_A8R8G8B8, 64 * 64 * 4},
  };
  for (const Case& c : cases) {
    auto image = MakeImage(40, 40, c.pixel);
    image->mTextureFlags = c.flags;
    ASSERT_TRUE(D3D().EnsureImageTextures(image.get()));
    EXPECT_EQ(image->mTextureData->mFormat, c.format) << std::hex << c.pixel << " " << c.flags;
    EXPECT_EQ(image->mTextureData->mTextureMemory, c.memory);
  }
}

TEST_F(ImageTextures, PiecesLargerThanTheirPixelsRepeatTheLastColumnAndRow) {
  auto image = MakeImage(3, 3, std::vector<std::uint32_t>{0xFF000001, 0xFF000002, 0xFF000003,  //
                                                          0xFF000004, 0xFF000005, 0xFF000006,  //
                                                          0xFF000007, 0xFF000008, 0xFF000009});
  // The nine pixels differ only in the lowest bits of blue, which a 16-bit format would drop, so
  // the 32-bit format is forced to keep them apart.
  image->mTextureFlags = TEXFLAG_A8R8G8B8;
  ASSERT_TRUE(D3D().EnsureImageTextures(image.get()));
  const D3DPicture picture = texture_picture(image->mTextureData->mPieces[0].texture, 0);
  ASSERT_EQ(picture.width, 4);
  ASSERT_EQ(picture.height, 4);
  auto at = [&](int x, int y) { return picture.argb[static_cast<std::size_t>(y) * picture.width + x]; };
  EXPECT_EQ(at(2, 0), 0xFF000003u);
  EXPECT_EQ(at(3, 0), 0xFF000003u) << "one column of padding";
  EXPECT_EQ(at(3, 1), 0xFF000006u);
  EXPECT_EQ(at(0, 3), 0xFF000007u) << "one row of padding";
  // The corner texel lies past both edges and takes the image's last pixel, so padding the rows
  // must include the padded column.
  EXPECT_EQ(at(3, 3), 0xFF000009u);
}

TEST_F(ImageTextures, ChangedPixelsAreUploadedIntoTheSameTextures) {
  auto image = MakeImage(300, 40, 0xFF102030u);
  ASSERT_TRUE(D3D().EnsureImageTextures(image.get()));
  // The address is kept to prove that the second upload went into the same texture object; an
  // equal live count alone would also fit a release followed by a new creation.
  const IDirect3DTexture8* first = image->mTextureData->mPieces[0].texture;
  const int textures = live_direct3d_counts().textures;
  // Pixel 299 ends the first row. The first piece holds columns 0 to 255, so the pixel belongs to
  // the second piece at column 299 - 256 = 43.
  image->GetBits()[299] = 0xFFFFFFFFu;
  image->NoteBitsChanged();
  ASSERT_TRUE(D3D().EnsureImageTextures(image.get()));
  EXPECT_EQ(image->mTextureData->mPieces[0].texture, first);
  EXPECT_EQ(live_direct3d_counts().textures, textures) << "no texture made again";
  const D3DPicture corner = texture_picture(image->mTextureData->mPieces[1].texture, 0);
  EXPECT_EQ(corner.argb[299 - 256], 0xFFFFFFFFu);

  image->Create(20, 20);  // a new size lays the pieces out again
  ASSERT_TRUE(D3D().EnsureImageTextures(image.get()));
  EXPECT_EQ(image->mTextureData->mAcross, 1);
  // The 300-wide image had two pieces and the 20-wide one needs a single piece, so the count falls
  // by one only if both old textures were released.
  EXPECT_EQ(live_direct3d_counts().textures, textures - 1);
}

// A change noted with its rectangle reaches the textures through that rectangle alone (a pixel written
// outside it unnoted stays out), padding included, and so do the few changes noted so since the last
// upload; a change noted without its rectangle, or alpha that asks for another format, uploads everything.
TEST_F(ImageTextures, APartNotedChangedIsUploadedAlone) {
  auto image = MakeImage(300, 40, 0xFF102030u);
  image->mTextureFlags = 0;
  ASSERT_TRUE(D3D().EnsureImageTextures(image.get()));
  ASSERT_EQ(image->mTextureData->mFormat, TEXFMT_R5G6B5);
  // The piece is looked up again on each call, because an upload that changes the format may
  // replace the textures.
  auto texel = [&](int piece, int x, int y) {
    const TexturePiece& at = image->mTextureData->mPieces[static_cast<std::size_t>(piece)];
    const D3DPicture picture = texture_picture(at.texture, 0);
    return picture.argb[static_cast<std::size_t>(y) * picture.width + x];
  };
  // The colour is read from the texture rather than written as a constant, since 5-6-5 does not
  // keep the low bits of each channel.
  const std::uint32_t ground = texel(0, 10, 10);  // as 5-6-5 keeps it
  std::uint32_t* bits = image->GetBits();
  auto write = [&](int x, int y, std::uint32_t pixel) { bits[y * 300 + x] = pixel; };
  // This white pixel stays in the bits for the rest of the test. While texel (10, 10) still shows
  // the ground colour, no full upload has taken place.
  write(10, 10, 0xFFFFFFFFu);  // outside the part noted
  for (int y = 30; y < 40; ++y)
    for (int x = 250; x < 300; ++x) write(x, y, 0xFF00FF00u);  // over both pieces, to the last column and row
  // The rectangle covers columns 250 to 299 and rows 30 to 39, so it splits into columns 250 to
  // 255 of the first piece and 0 to 43 of the second.
  image->NoteBitsChangedIn(Rect(250, 30, 50, 10));
  ASSERT_TRUE(D3D().EnsureImageTextures(image.get()));
  EXPECT_EQ(image->mTextureData->mFormat, TEXFMT_R5G6B5);
  EXPECT_EQ(texel(0, 10, 10), ground) << "a pixel outside the part noted is not uploaded";
  EXPECT_EQ(texel(0, 255, 39), 0xFF00FF00u);
  EXPECT_EQ(texel(1, 43, 30), 0xFF00FF00u);
  EXPECT_EQ(texel(1, 44, 39), 0xFF00FF00u) << "the padding column";
  EXPECT_EQ(texel(1, 44, 40), 0xFF00FF00u) << "the padding row";
  // Column 249 is the neighbour just left of the noted rectangle, which shows that its left edge
  // is not widened.
  EXPECT_EQ(texel(0, 249, 39), ground);

  // Two changes since the upload, both noted with their rectangles: both go in, and nothing else.
  write(20, 20, 0xFFFF0000u);
  image->NoteBitsChangedIn(Rect(20, 20, 1, 1));
  write(30, 30, 0xFFFF0000u);
  // The second note must add to the first, not replace it. Pixel (10, 10) lies outside even the
  // rectangle that spans both changes.
  image->NoteBitsChangedIn(Rect(30, 30, 1, 1));
  ASSERT_TRUE(D3D().EnsureImageTextures(image.get()));
  EXPECT_EQ(texel(0, 20, 20), 0xFFFF0000u);
  EXPECT_EQ(texel(0, 30, 30), 0xFFFF0000u);
  EXPECT_EQ(texel(0, 10, 10), ground);

  // A change noted without its rectangle since the upload: everything again.
  image->NoteBitsChanged();
  // A later, smaller note must not narrow the full upload already owed. Pixel (10, 10) is outside
  // this rectangle, so it turns white only if the earlier note still counts.
  image->NoteBitsChangedIn(Rect(0, 0, 1, 1));
  ASSERT_TRUE(D3D().EnsureImageTextures(image.get()));
  EXPECT_EQ(texel(0, 10, 10), 0xFFFFFFFFu);

  // A translucent pixel in the part: the textures take the format with alpha.
  write(5, 5, 0x80FFFFFFu);
  // One pixel with alpha 0x80 is enough to leave 5-6-5, even though only its own rectangle was
  // noted.
  image->NoteBitsChangedIn(Rect(5, 5, 1, 1));
  ASSERT_TRUE(D3D().EnsureImageTextures(image.get()));
  EXPECT_EQ(image->mTextureData->mFormat, TEXFMT_A8R8G8B8);
  EXPECT_EQ(texel(0, 5, 5), 0x80FFFFFFu);
}

TEST_F(ImageTextures, DroppedBitsComeBackFromTheTextures) {
  auto image = MakeImage(130, 3, 0x80FF4020u);
  image->mTextureFlags = TEXFLAG_A4R4G4B4;
  // With this set, the upload may free the system copy of the pixels, which leaves the textures as
  // their only holder.
  image->mDropBitsWanted = true;
  ASSERT_TRUE(D3D().EnsureImageTextures(image.get()));
  // The member is checked directly because GetBits would fill it again from the textures.
  EXPECT_FALSE(image->mBits) << "the bits went once the texture held them";
  const std::uint32_t* bits = image->GetBits();
  // Each channel keeps its top four bits and returns with zeros below them, so red 0xFF comes back
  // as 0xF0 while 0x80, 0x40 and 0x20 survive unchanged.
  EXPECT_EQ(bits[0], 0x80F04020u) << "4-bit channels come back in the top bits";
  EXPECT_EQ(bits[129 + 2 * 130], 0x80F04020u) << "from the second piece";
}

TEST_F(ImageTextures, StaleOrMissingGridsAreNotReadBack) {
  auto image = MakeImage(8, 8, 0xFF00FF00u);
  // No textures have been made yet, so there is nothing to read and the call reports failure.
  EXPECT_FALSE(D3D().ReadBackImageBits(image.get()));
  ASSERT_TRUE(D3D().EnsureImageTextures(image.get()));
  // From here the bits are newer than the textures, and reading back would overwrite the change
  // with old pixels.
  image->NoteBitsChanged();
  EXPECT_FALSE(D3D().ReadBackImageBits(image.get()));
}

TEST_F(ImageTextures, FailedTextureCreationIsTriedAgainFromScratch) {
  auto image = MakeImage(300, 20, 0xFF000000u);
  // The image needs two pieces, so failing the second creation leaves a first piece that has to be
  // cleaned up.
  direct3d_driver().fail_texture_creation = 2;
  EXPECT_FALSE(D3D().EnsureImageTextures(image.get()));
  // The grid object survives the failure, but format 0 marks it as unbuilt, so the next call
  // starts over. A leaked first piece would make the final count 3.
  EXPECT_EQ(image->mTextureData->mFormat, 0);
  EXPECT_TRUE(D3D().EnsureImageTextures(image.get()));
  EXPECT_EQ(live_direct3d_counts().textures, 2) << "the first try's piece was given back";
}

TEST_F(ImageTextures, ImagesWithoutPixelsGetNoGrid) {
  // With no width or height there is nothing to cut, and the call returns false.
  auto image = MakeImage(0, 0, 0u);
  EXPECT_FALSE(D3D().EnsureImageTextures(image.get()));
}

TEST_F(ImageTextures, ForgettingAnImageOrDestroyingItReleasesItsTextures) {
  auto image = MakeImage(70, 70, 0xFF000000u);
  ASSERT_TRUE(D3D().EnsureImageTextures(image.get()));
  EXPECT_TRUE(D3D().IsTexturedImage(image.get()));
  EXPECT_EQ(live_direct3d_counts().textures, 1);
  image->FreeTexture();
  EXPECT_EQ(image->mTextureData, nullptr);
  EXPECT_FALSE(D3D().IsTexturedImage(image.get()));
  EXPECT_EQ(live_direct3d_counts().textures, 0);
  ASSERT_TRUE(D3D().EnsureImageTextures(image.get()));
  // The address is kept only as a value to ask about. The image is destroyed before the query, so
  // IsTexturedImage must not read through it.
  MemoryImage* gone = image.get();
  image.reset();
  EXPECT_FALSE(D3D().IsTexturedImage(gone));
  EXPECT_EQ(live_direct3d_counts().textures, 0);
}

}  // namespace
}  // namespace d3d_test
