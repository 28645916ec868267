#include <array>
#include <cstring>

#include "corva/LogChannel.hpp"
#include "engine/ImageLib.hpp"
#include "engine/PictureFile.hpp"

static corva::LogChannel channel("ImageLib.GIF", corva::log_channel_error, 0);

namespace ImageLib {

namespace {

constexpr int kMaxCodes = 4096;
constexpr int kNoCode = -1;

using Palette = std::array<std::uint32_t, 256>;

// A sub-block: its length byte, then that many bytes. The result is the
// number of bytes there, 0 at the empty block or the end of the file.
int ReadSubBlock(PictureFile& file, std::uint8_t* block) {
  const int length = file.ReadByte();
  return length <= 0 ? 0 : file.Read(block, length);
}

void SkipSubBlocks(PictureFile& file) {
  std::uint8_t block[256];
  while (ReadSubBlock(file, block) > 0) {
  }
}

// Entries beyond the table stay 0, so that indices no table names come out
// transparent black.
void ReadColourTable(PictureFile& file, int entries, Palette& palette) {
  std::uint8_t rgb[3 * 256] = {};
  const int count = file.Read(rgb, entries * 3) / 3;
  for (int i = 0; i < count; ++i)
    palette[i] = 0xFF000000u | std::uint32_t{rgb[i * 3]} << 16 | std::uint32_t{rgb[i * 3 + 1]} << 8 | rgb[i * 3 + 2];
}

int TableEntries(int packed) { return 2 << (packed & 7); }

// The transparent index a graphic control extension gives, if it gives one.
void ReadGraphicControl(PictureFile& file, int& transparent) {
  std::uint8_t block[256];
  std::uint8_t last[256];
  int lastLength = 0;
  for (int length; (length = ReadSubBlock(file, block)) > 0;) {
    std::memcpy(last, block, static_cast<std::size_t>(length));
    lastLength = length;
  }
  if (lastLength >= 4 && (last[0] & 1) != 0) transparent = last[3];
}

// The variable-length LZW decompressor, code by code, into a pixel stack.
class LzwDecoder {
 public:
  LzwDecoder(PictureFile& file, int minimumCodeSize) : mFile(file), mMinimumCodeSize(minimumCodeSize) {
    mClear = 1 << minimumCodeSize;
    for (int code = 0; code < mClear; ++code) mSuffix[code] = static_cast<std::uint8_t>(code);
    Reset();
  }

  // The next palette index, or kNoCode once the data has ended.
  int NextIndex() {
    while (mStackSize == 0)
      if (!Expand()) return kNoCode;
    return mStack[--mStackSize];
  }

 private:
  void Reset() {
    mCodeSize = mMinimumCodeSize + 1;
    mCodeMask = (1 << mCodeSize) - 1;
    mAvailable = mClear + 2;
    mOldCode = kNoCode;
  }

  int ReadCode() {
    while (mBitCount < mCodeSize) {
      if (mBlockPosition == mBlockLength) {
        mBlockLength = ReadSubBlock(mFile, mBlock);
        mBlockPosition = 0;
        if (mBlockLength == 0) return kNoCode;
      }
      mBitBuffer |= std::uint32_t{mBlock[mBlockPosition++]} << mBitCount;
      mBitCount += 8;
    }
    const int code = static_cast<int>(mBitBuffer & static_cast<std::uint32_t>(mCodeMask));
    mBitBuffer >>= mCodeSize;
    mBitCount -= mCodeSize;
    return code;
  }

  bool Push(int byte) {
    if (mStackSize == static_cast<int>(mStack.size())) return false;
    mStack[mStackSize++] = static_cast<std::uint8_t>(byte);
    return true;
  }

  // Reads one code and pushes its string; false when the data ends.
  bool Expand() {
    int code = ReadCode();
    while (code == mClear) {
      Reset();
      code = ReadCode();
    }
    if (code == kNoCode || code > mAvailable || code == mClear + 1) return false;
    if (mOldCode == kNoCode) {
      // The first code after a clear must be a single byte.
      if (code >= mClear) return false;
      mOldCode = mFirst = code;
      return Push(code);
    }
    const int inCode = code;
    if (code >= mAvailable) {
      if (!Push(mFirst)) return false;
      code = mOldCode;
    }
    for (; code >= mClear; code = mPrefix[code])
      if (!Push(mSuffix[code])) return false;
    mFirst = mSuffix[code];
    if (!Push(mFirst)) return false;
    // A full table stays as it is until the next clear code.
    if (mAvailable < kMaxCodes) {
      mPrefix[mAvailable] = static_cast<std::uint16_t>(mOldCode);
      mSuffix[mAvailable] = static_cast<std::uint8_t>(mFirst);
      ++mAvailable;
      if ((mAvailable & mCodeMask) == 0 && mAvailable < kMaxCodes) {
        ++mCodeSize;
        mCodeMask += mAvailable;
      }
    }
    mOldCode = inCode;
    return true;
  }

  PictureFile& mFile;
  int mMinimumCodeSize;
  int mClear = 0;
  int mCodeSize = 0;
  int mCodeMask = 0;
  int mAvailable = 0;
  int mOldCode = kNoCode;
  int mFirst = 0;
  std::uint32_t mBitBuffer = 0;
  int mBitCount = 0;
  std::uint8_t mBlock[256] = {};
  int mBlockLength = 0;
  int mBlockPosition = 0;
  std::array<std::uint16_t, kMaxCodes> mPrefix{};
  std::array<std::uint8_t, kMaxCodes> mSuffix{};
  std::array<std::uint8_t, kMaxCodes + 1> mStack{};
  int mStackSize = 0;
};

// Interlaced pictures store rows in four passes: every 8th from 0, every 8th
// from 4, every 4th from 2, every 2nd from 1.
class RowOrder {
 public:
  RowOrder(int height, bool interlaced) : mHeight(height), mInterlaced(interlaced) {}
  int Row() const { return mRow; }
  void Advance() {
    static constexpr int starts[] = {0, 4, 2, 1};
    static constexpr int steps[] = {8, 8, 4, 2};
    if (!mInterlaced) {
      ++mRow;
      return;
    }
    mRow += steps[mPass];
    while (mRow >= mHeight && mPass < 3) mRow = starts[++mPass];
  }

 private:
  int mHeight;
  bool mInterlaced;
  int mPass = 0;
  int mRow = 0;
};

// Rows decoded before the data ends are kept; the rest stay transparent black.
void DecodePixels(LzwDecoder& decoder, Image& image, bool interlaced, const Palette& palette, int transparent) {
  const int width = image.GetWidth();
  RowOrder order(image.GetHeight(), interlaced);
  for (int counter = 0; counter < image.GetHeight(); ++counter, order.Advance()) {
    std::uint32_t* row = image.GetBits() + static_cast<std::size_t>(order.Row()) * width;
    for (int x = 0; x < width; ++x) {
      const int index = decoder.NextIndex();
      if (index == kNoCode) return;
      row[x] = index == transparent ? 0u : palette[index];
    }
  }
}

std::unique_ptr<Image> ReadPicture(PictureFile& file, const Palette& globalPalette, int transparent,
                                   const std::string& name) {
  std::uint8_t descriptor[9];
  if (!file.ReadAll(descriptor, sizeof descriptor)) return nullptr;
  const int width = descriptor[4] | descriptor[5] << 8;
  const int height = descriptor[6] | descriptor[7] << 8;
  const int packed = descriptor[8];
  std::unique_ptr<Image> image = NewPicture(width, height, name);
  if (image == nullptr) return nullptr;
  Palette localPalette{};
  const bool local = (packed & 0x80) != 0;
  if (local) ReadColourTable(file, TableEntries(packed), localPalette);
  const int minimumCodeSize = file.ReadByte();
  // Code sizes from 2 keep the first table codes apart; 12 and more leave
  // no room in the 4096-entry tables.
  if (minimumCodeSize < 2 || minimumCodeSize > 11) {
    channel << "Damaged GIF picture: " << name << " has LZW code size " << minimumCodeSize << std::endl;
    return nullptr;
  }
  auto decoder = std::make_unique<LzwDecoder>(file, minimumCodeSize);
  DecodePixels(*decoder, *image, (packed & 0x40) != 0, local ? localPalette : globalPalette, transparent);
  return image;
}

}  // namespace

std::unique_ptr<Image> ReadGIFImage(const std::string& name) {
  PictureFile file(name);
  if (!file) return nullptr;
  char signature[6];
  if (!file.ReadAll(signature, sizeof signature) ||
      (std::memcmp(signature, "GIF87", 5) != 0 && std::memcmp(signature, "GIF89", 5) != 0))
    return nullptr;
  std::uint8_t screen[7];
  if (!file.ReadAll(screen, sizeof screen)) return nullptr;
  Palette globalPalette{};
  if ((screen[4] & 0x80) != 0) ReadColourTable(file, TableEntries(screen[4]), globalPalette);
  int transparent = kNoCode;
  for (;;) {
    const int byte = file.ReadByte();
    if (byte == -1 || byte == ';') return nullptr;
    if (byte == ',') return ReadPicture(file, globalPalette, transparent, name);
    if (byte != '!') continue;
    const int label = file.ReadByte();
    if (label == 0xF9)
      ReadGraphicControl(file, transparent);
    else
      SkipSubBlocks(file);
  }
}

}  // namespace ImageLib
