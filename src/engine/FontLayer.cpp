/*
 * Keeps per-character data in 256 slots for blocks of 256 entries, so memory is spent only on the
 * code ranges in use.
 */
#include "engine/FontLayer.hpp"

namespace Kite {

FontLayer::FontLayer(const FontLayer& other)
    : mOwner(other.mOwner),
      mRequiredTags(other.mRequiredTags),
      mExcludedTags(other.mExcludedTags),
      mColorMult(other.mColorMult),
      mColorAdd(other.mColorAdd),
      mImage(other.mImage),
      mDrawMode(other.mDrawMode),
      mOffset(other.mOffset),
      mSpacing(other.mSpacing),
      mMinPointSize(other.mMinPointSize),
      mMaxPointSize(other.mMaxPointSize),
      mPointSize(other.mPointSize),
      mAscent(other.mAscent),
      mAscentPadding(other.mAscentPadding),
      mHeight(other.mHeight),
      mDefaultHeight(other.mDefaultHeight),
      mLineSpacingOffset(other.mLineSpacingOffset),
      mBaseOrder(other.mBaseOrder) {
  // Blocks are owned through unique_ptr and so are cloned one by one; editing the copy's
  // characters leaves the source's alone.
  for (std::size_t block = 0; block < mCharData.size(); ++block)
    if (other.mCharData[block]) mCharData[block] = std::make_unique<CharBlock>(*other.mCharData[block]);
}

CharData& FontLayer::CharAt(std::uint16_t code) {
  auto& block = mCharData[code >> 8];
  if (!block) block = std::make_unique<CharBlock>();
  return (*block)[code & 0xFF];
}

const CharData* FontLayer::FindChar(std::uint16_t code) const {
  // With block 1 missing, code 0x0141 yields entry 0x41 of block 0. An entry never filled in comes
  // back as default data with advance 0, not as null.
  const CharBlock* block = mCharData[code >> 8] ? mCharData[code >> 8].get() : mCharData[0].get();
  return block == nullptr ? nullptr : &(*block)[code & 0xFF];
}

}  // namespace Kite
