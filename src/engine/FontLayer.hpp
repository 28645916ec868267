#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Color.hpp"
#include "engine/Image.hpp"
#include "engine/Rect.hpp"
#include "engine/SharedImage.hpp"

namespace Kite {

class FontData;

// What a bitmap font knows of one character in one layer.
class CharData {
 public:
  virtual ~CharData() = default;

  Rect mImageRect;                                  // where the glyph lies in the layer image
  Point mOffset;                                    // where it is drawn relative to the pen
  std::map<std::uint16_t, std::int8_t> mKerning;  // added to the advance when that character follows
  int mWidth = 0;                                   // the advance
  int mOrder = 0;                                   // drawing order within the layer
};

// One layer of a bitmap font: its image, character data and the point sizes
// and tags it serves. Character data of code c is entry c & 0xFF of block
// c >> 8; a block exists once a character in it has been given data.
class FontLayer {
 public:
  using CharBlock = std::array<CharData, 256>;

  explicit FontLayer(FontData* owner) : mOwner(owner) {}
  FontLayer(const FontLayer& other);
  FontLayer& operator=(const FontLayer&) = delete;
  virtual ~FontLayer() = default;

  // The data of the character, its block made when missing.
  CharData& CharAt(std::uint16_t code);
  // The data of the character, or of the same entry of block 0 when its own
  // block is missing; null when neither block exists.
  const CharData* FindChar(std::uint16_t code) const;

  FontData* mOwner;
  std::vector<std::wstring> mRequiredTags;  // upper case
  std::vector<std::wstring> mExcludedTags;  // upper case
  std::array<std::unique_ptr<CharBlock>, 256> mCharData;
  Color mColorMult = Color::White;
  Color mColorAdd{0, 0, 0, 0};
  SharedImageHandle mImage;
  int mDrawMode = -1;  // -1 keeps the context's mode
  Point mOffset;
  int mSpacing = 0;
  int mMinPointSize = -1;
  int mMaxPointSize = -1;  // -1: no upper bound
  int mPointSize = 0;      // 0: the image is drawn at every size unscaled
  int mAscent = 0;
  int mAscentPadding = 0;
  int mHeight = 0;  // set only by system fonts; when not 0 it replaces the default height
  int mDefaultHeight = 0;
  int mLineSpacingOffset = 0;
  int mBaseOrder = 0;
};

}  // namespace Kite
