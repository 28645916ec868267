// Laying an image out as a grid of textures, uploading its pixels and reading
// them back.
#include "engine/ImageTextureGrid.hpp"

#include <algorithm>
#include <cstring>
#include <optional>

#include "engine/DDInterface.hpp"
#include "engine/MemoryImage.hpp"
#include "engine/TextureLimits.hpp"
#include "engine/TexturePixels.hpp"

namespace Kite {

using namespace platform;

namespace {

// Reads the image's transparency flags, so ScanAlpha has to run first. Opaque images get 16-bit
// 565 texels when these are supported, unless the image's flags demand 32 bits.
int ChooseFormat(const MemoryImage& image) {
  const std::uint32_t formats = gTextureLimits.formats;
  int format = TEXFMT_A8R8G8B8;
  if (!image.mHasTrans && !image.mHasAlpha && (formats & TEXFMT_R5G6B5) != 0 &&
      (image.mTextureFlags & TEXFLAG_A8R8G8B8) == 0)
    format = TEXFMT_R5G6B5;
  // Applies only while the choice is still 32-bit, so an opaque image already given 565 keeps it.
  if ((image.mTextureFlags & TEXFLAG_A4R4G4B4) != 0 && format == TEXFMT_A8R8G8B8 &&
      (formats & TEXFMT_A4R4G4B4) != 0)
    format = TEXFMT_A4R4G4B4;
  if (format == TEXFMT_A8R8G8B8 && (formats & TEXFMT_A8R8G8B8) == 0) format = TEXFMT_A4R4G4B4;
  return format;
}

// One row of the image's pixels as 32-bit words, from its palette form when it has one.
const std::uint32_t* PixelRow(MemoryImage& image, int x, int y, int count, std::vector<std::uint32_t>& scratch) {
  const std::size_t start = static_cast<std::size_t>(y) * static_cast<std::size_t>(image.mWidth) +
                            static_cast<std::size_t>(x);
  if (image.mPalette && image.mPaletteIndices) {
    scratch.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) scratch[i] = image.mPalette[image.mPaletteIndices[start + i]];
    // Points into scratch, so the row is good only until the next call with the same vector.
    // Without a palette the result points into the image itself.
    return scratch.data();
  }
  return image.GetBits() + start;
}

// The texel every texel of a one-piece 32-bit texture holds, when its pixels
// are all alike and fill the piece (no padding, which wrapped coordinates
// would read); unset otherwise. Stops at the first pixel that differs.
std::optional<std::uint32_t> OneTexel(MemoryImage& image, const std::vector<TexturePiece>& pieces, int format) {
  if (format != TEXFMT_A8R8G8B8 || pieces.size() != 1 || pieces.front().width != image.mWidth ||
      pieces.front().height != image.mHeight)
    return std::nullopt;
  std::vector<std::uint32_t> scratch;
  // Copied by value, because the loop below may overwrite scratch.
  const std::uint32_t first = *PixelRow(image, 0, 0, 1, scratch);
  for (int y = 0; y < image.mHeight; ++y) {
    const std::uint32_t* row = PixelRow(image, 0, y, image.mWidth, scratch);
    if (std::any_of(row, row + image.mWidth, [first](std::uint32_t pixel) { return pixel != first; }))
      return std::nullopt;
  }
  return first;
}

}  // namespace

ImageTextureGrid::~ImageTextureGrid() { ReleaseTextures(); }

// Makes a one-piece grid around a texture that someone else owns: ReleaseTextures forgets it
// without releasing it. The caller gets the new grid itself.
ImageTextureGrid* ImageTextureGrid::WrapTexture(IDirect3DTexture8* texture, int width, int height) {
  auto* grid = new ImageTextureGrid();
  grid->mOwnsTextures = false;
  grid->mFormat = TEXFMT_A8R8G8B8;
  grid->mAcross = grid->mDown = 1;
  grid->mPieceWidth = grid->mImageWidth = width;
  grid->mPieceHeight = grid->mImageHeight = height;
  grid->mMaxU = grid->mMaxV = 1.0f;
  grid->mPieces.push_back(TexturePiece{texture, width, height});
  return grid;
}

void ImageTextureGrid::ReleaseTextures() {
  if (mOwnsTextures) {
    for (TexturePiece& piece : mPieces)
      if (piece.texture != nullptr) piece.texture->Release();
  }
  mPieces.clear();
  mTextureMemory = 0;
}

// Splits the image into equal pieces, with fitted sizes for the remainders at the right and
// bottom. If FitTextureSize gives 256 by 256 for a 600 by 300 image, the remainders are 88 and 44,
// and the grid is 3 across and 2 down. No textures are made here.
void ImageTextureGrid::LayOutPieces(int width, int height, std::uint32_t textureFlags) {
  int pw = width;
  int ph = height;
  FitTextureSize(pw, ph, false, textureFlags);
  int rw = pw;
  int rh = ph;
  if (width % pw > 0) {
    rw = width % pw;
    FitTextureSize(rw, rh, true, textureFlags);
  }
  int bw = pw;
  int bh = ph;
  if (height % ph > 0) {
    bh = height % ph;
    FitTextureSize(bw, bh, true, textureFlags);
  }
  // The corner piece combines the width of the right column with the height of the bottom row.
  int cw = rw;
  int ch = bh;
  FitTextureSize(cw, ch, true, textureFlags);

  mPieceWidth = pw;
  mPieceHeight = ph;
  // Rounds up, so a remainder gets a piece of its own: (600 + 255) / 256 = 3.
  mAcross = (width + pw - 1) / pw;
  mDown = (height + ph - 1) / ph;
  mPieces.assign(static_cast<std::size_t>(mAcross) * static_cast<std::size_t>(mDown), TexturePiece{nullptr, pw, ph});
  if (!mPieces.empty()) {
    // The order matters: the right column and the bottom row both write the corner entry, which is
    // then set last to its own size.
    for (int row = 0; row < mDown; ++row) mPieces[row * mAcross + mAcross - 1] = TexturePiece{nullptr, rw, rh};
    for (int column = 0; column < mAcross; ++column)
      mPieces[(mDown - 1) * mAcross + column] = TexturePiece{nullptr, bw, bh};
    mPieces.back() = TexturePiece{nullptr, cw, ch};
  }
  // Measured in regular pieces, so it passes 1 when there are several: 600 / 256 is about 2.34.
  // One padded piece stays below 1, as 100 / 128 = 0.78.
  mMaxU = static_cast<float>(width) / static_cast<float>(pw);
  mMaxV = static_cast<float>(height) / static_cast<float>(ph);
}

// Brings the textures up to date at the least cost: nothing when the change count matches, the
// changed rectangle when the image can name one, and otherwise everything. An mFormat of 0 marks a
// failed build and forces a new one.
void ImageTextureGrid::EnsureTextures(MemoryImage* image, IDirect3DDevice8* device) {
  if (mFormat == 0 || image->mWidth != mImageWidth || image->mHeight != mImageHeight ||
      image->mTextureFlags != mTextureFlags) {
    BuildTextures(image, device);
    return;
  }
  if (image->mChangeCount == mChangeCount) return;
  const std::optional<Rect> part = image->ChangedSince(mChangeCount);
  if (!part || !UploadPart(image, *part)) BuildTextures(image, device);
}

// Returns false before uploading anything when the textures are not the grid's own or the image
// now needs another format, for example after an opaque image gained alpha. The caller then
// rebuilds.
bool ImageTextureGrid::UploadPart(MemoryImage* image, const Rect& part) {
  image->FreeSoftwareTables();
  image->ScanAlpha();
  if (!mOwnsTextures || ChooseFormat(*image) != mFormat) return false;
  for (int row = 0; row < mDown; ++row) {
    for (int column = 0; column < mAcross; ++column) {
      const TexturePiece& piece = mPieces[row * mAcross + column];
      const int x = column * mPieceWidth, y = row * mPieceHeight;
      // Cut in image coordinates first, then shifted to the piece's own. With 256-wide pieces, a
      // part at x 250 and 20 wide gives texels 250 to 255 of the first piece and 0 to 13 of the
      // second.
      const Rect inside = part.Intersection(Rect(x, y, piece.width, piece.height));
      const Rect texels(inside.x - x, inside.y - y, inside.width, inside.height);
      if (texels.width > 0 && texels.height > 0)
        UploadPiece(piece.texture, image, x, y, piece.width, piece.height, mFormat, &texels);
    }
  }
  // Noted only after every touched piece was handled, so the next EnsureTextures finds nothing to
  // do.
  mChangeCount = image->mChangeCount;
  mOneTexel = OneTexel(*image, mPieces, mFormat);
  return true;
}

// Uploads every piece, but creates textures only when size, format or flags changed; otherwise the
// existing ones are filled again.
void ImageTextureGrid::BuildTextures(MemoryImage* image, IDirect3DDevice8* device) {
  image->FreeSoftwareTables();
  image->ScanAlpha();
  // Cleared first, so that the early return below leaves no value from the former pixels.
  mOneTexel.reset();
  const int format = ChooseFormat(*image);
  bool create = false;
  if (mImageWidth != image->mWidth || mImageHeight != image->mHeight || mFormat != format ||
      mTextureFlags != image->mTextureFlags) {
    // Must come before LayOutPieces, which overwrites the piece list and with it the only pointers
    // to the old textures.
    ReleaseTextures();
    mFormat = format;
    mTextureFlags = image->mTextureFlags;
    LayOutPieces(image->mWidth, image->mHeight, mTextureFlags);
    create = true;
  }
  const int bytesPerTexel = BytesPerTexel(format);
  for (int row = 0; row < mDown; ++row) {
    for (int column = 0; column < mAcross; ++column) {
      TexturePiece& piece = mPieces[row * mAcross + column];
      if (create) {
        piece.texture = CreatePieceTexture(device, piece.width, piece.height, format);
        if (piece.texture == nullptr) {
          // Pieces made so far stay in the list; the next build sees a different format and
          // releases them.
          mFormat = 0;  // the next use rebuilds everything
          return;
        }
        // Counts the padding too: a 256 by 128 piece with 4-byte texels adds 131072.
        mTextureMemory += piece.width * piece.height * bytesPerTexel;
      }
      UploadPiece(piece.texture, image, column * mPieceWidth, row * mPieceHeight, piece.width, piece.height, format);
    }
  }
  mImageWidth = image->mWidth;
  mImageHeight = image->mHeight;
  mChangeCount = image->mChangeCount;
  mFormat = format;
  mOneTexel = OneTexel(*image, mPieces, format);
}

// Finds the piece holding image pixel (x, y), which must lie inside a grid already laid out. Width
// and height go in as the wanted size and come back cut to that piece, so a larger area takes
// several calls. With 256-wide pieces, x = 250 and width = 20 return width 6 and u from 250/256 to
// 1; the next call starts at x = 256.
IDirect3DTexture8* ImageTextureGrid::GetPieceAt(int x, int y, int& width, int& height, float& uLeft, float& vTop,
                                                float& uRight, float& vBottom) const {
  const TexturePiece& piece = mPieces[x / mPieceWidth + (y / mPieceHeight) * mAcross];
  const int lx = x % mPieceWidth;
  const int ly = y % mPieceHeight;
  const int right = std::min(lx + width, piece.width);
  const int bottom = std::min(ly + height, piece.height);
  width = right - lx;
  height = bottom - ly;
  uLeft = static_cast<float>(lx) / static_cast<float>(piece.width);
  vTop = static_cast<float>(ly) / static_cast<float>(piece.height);
  uRight = static_cast<float>(right) / static_cast<float>(piece.width);
  vBottom = static_cast<float>(bottom) / static_cast<float>(piece.height);
  return piece.texture;
}

// Copies the texels into the image's existing pixel buffer, and only if the image has not changed
// since the upload, so newer pixels are not overwritten. When a later piece cannot be locked, the
// rows already copied stay.
bool ImageTextureGrid::ReadBack(MemoryImage* image) {
  if (image->mChangeCount != mChangeCount || !image->mBits || image->mWidth != mImageWidth ||
      image->mHeight != mImageHeight)
    return false;
  const TexelReader reader = ReaderFor(mFormat);
  for (int row = 0; row < mDown; ++row) {
    for (int column = 0; column < mAcross; ++column) {
      const TexturePiece& piece = mPieces[row * mAcross + column];
      D3DLOCKED_RECT locked{};
      if (piece.texture == nullptr || CheckD3DError(piece.texture->LockRect(0, &locked, nullptr, 0), "Lock Texture"))
        return false;
      const int x = column * mPieceWidth;
      const int y = row * mPieceHeight;
      // Leaves out the padding of edge pieces, which would otherwise land outside the image's row.
      const int width = std::min(piece.width, mImageWidth - x);
      const int height = std::min(piece.height, mImageHeight - y);
      for (int line = 0; line < height; ++line) {
        // Rows are Pitch bytes apart, which can be more than their texels take.
        const auto* texels = static_cast<const std::uint8_t*>(locked.pBits) + line * locked.Pitch;
        reader(image->mBits.get() + static_cast<std::size_t>(y + line) * mImageWidth + x, texels, width);
      }
      CheckD3DError(piece.texture->UnlockRect(0), "Texture Unlock");
    }
  }
  return true;
}

IDirect3DTexture8* CreatePieceTexture(IDirect3DDevice8* device, int width, int height, int format) {
  // Unbinds whatever texture stage 0 holds before the new one is made.
  if (CheckD3DError(device->SetTexture(0, nullptr), "SetTexture NULL")) return nullptr;
  IDirect3DTexture8* texture = nullptr;
  // One mip level only. Direct3D keeps a system memory copy of managed textures, so they survive a
  // lost device.
  if (device->CreateTexture(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), 1, 0,
                            static_cast<D3DFORMAT>(D3DFormatOf(format)), D3DPOOL_MANAGED, &texture) < 0)
    return nullptr;
  return texture;
}

// Fills one piece from the image pixels starting at (x, y). The part is in the piece's own texels
// and must lie inside the image; null means the whole piece.
void UploadPiece(IDirect3DTexture8* texture, MemoryImage* image, int x, int y, int textureWidth, int textureHeight,
                 int format, const Rect* part) {
  if (texture == nullptr) return;
  const int width = std::min(image->mWidth - x, textureWidth);
  const int height = std::min(image->mHeight - y, textureHeight);
  const Rect texels = part != nullptr ? *part : Rect(0, 0, width, height);
  // The padding repeats the last column and row, so it goes with a part that reaches them.
  const bool padRight = width < textureWidth && texels.x + texels.width == width;
  const bool padBelow = height < textureHeight && texels.y + texels.height == height;
  // Right and bottom are exclusive, and the padding adds one texel each: a 100 by 60 image in a
  // 128 by 64 texture covers 0 to 101 and 0 to 61 when all of it goes up.
  const RECT area{texels.x, texels.y, texels.x + texels.width + (padRight ? 1 : 0),
                  texels.y + texels.height + (padBelow ? 1 : 0)};
  D3DLOCKED_RECT locked{};
  if (CheckD3DError(texture->LockRect(0, &locked, part != nullptr ? &area : nullptr, 0), "Lock Texture")) return;
  if (texels.width > 0 && texels.height > 0) {
    const TexelCopier copy = CopierFor(format);
    // With a part, pBits points at the locked area's corner, so rows count from 0 and not from
    // texels.y.
    auto* rows = static_cast<std::uint8_t*>(locked.pBits);
    std::vector<std::uint32_t> scratch;
    for (int line = 0; line < texels.height; ++line)
      copy(rows + line * locked.Pitch, PixelRow(*image, x + texels.x, y + texels.y + line, texels.width, scratch),
           texels.width, padRight);
    // Runs after the rows are written, as it duplicates the last of them together with its right
    // padding texel.
    if (padBelow)
      std::memcpy(rows + texels.height * locked.Pitch, rows + (texels.height - 1) * locked.Pitch,
                  static_cast<std::size_t>(area.right - area.left) * static_cast<std::size_t>(BytesPerTexel(format)));
  }
  CheckD3DError(texture->UnlockRect(0), "Texture Unlock");
}

}  // namespace Kite
