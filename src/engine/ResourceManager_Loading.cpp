/*
 * Loads the records of a group, hands out the results and releases them again. BeginGroup puts a
 * cursor on the group's first record and raises its load count; each LoadNextInGroup loads one
 * record, so a caller may do other work in between, and LoadGroup runs this to the end.
 * UnloadGroup lowers the count and releases the records when it reaches zero. A record is marked
 * as loaded by its own image handle, sound id or font pointer, set only after the steps that can
 * fail, so a failed record can be tried again.
 */
#include <algorithm>
#include <cstdint>
#include <memory>

#include "engine/DDImage.hpp"
#include "engine/FontData.hpp"
#include "engine/ImageFont.hpp"
#include "engine/KiteAppBase.hpp"
#include "engine/MemoryImage.hpp"
#include "engine/ResourceManager.hpp"
#include "engine/SoundManager.hpp"
#include "engine/SysFont.hpp"
#include "engine/string_utilities.hpp"

namespace Kite {

namespace {

// The texture forms a record asks for, as the image's texture flags.
constexpr std::uint32_t kTextureMinimalSubdivision = 1;
constexpr std::uint32_t kTextureA4R4G4B4 = 4;
constexpr std::uint32_t kTextureA8R8G8B8 = 8;
// A font's tags text is read up to this many characters.
constexpr std::size_t kMaxTagsLength = 1023;

// Gives the cel of the image at (left, top) the alpha of the mask (its low
// byte, so a grey mask works through any channel), keeping the colours.
void CopyAlpha(std::uint32_t* bits, int imageWidth, const std::uint32_t* mask, int maskWidth, int maskHeight,
               int left, int top) {
  // Nothing is checked against the image's size here: callers must make sure that the mask fits at
  // (left, top).
  for (int y = 0; y < maskHeight; ++y)
    for (int x = 0; x < maskWidth; ++x) {
      std::uint32_t& pixel = bits[static_cast<std::size_t>(top + y) * imageWidth + left + x];
      // A pixel 0xFF102030 under a mask value ending in 80 becomes 0x80102030.
      pixel = (pixel & 0x00FFFFFF) | (mask[static_cast<std::size_t>(y) * maskWidth + x] & 0xFF) << 24;
    }
}

std::vector<std::string> SplitTags(const std::string& text) {
  std::vector<std::string> tags;
  std::string tag;
  // Runs of separators give no empty tags: "a, b" is split into "a" and "b".
  for (char c : text.substr(0, kMaxTagsLength)) {
    if (c == ',' || c == ' ' || c == '\r' || c == '\n' || c == '\t') {
      if (!tag.empty()) tags.push_back(std::move(tag));
      // A moved-from string has an unspecified value, so it is cleared before the next tag is
      // collected.
      tag.clear();
    } else {
      tag += c;
    }
  }
  if (!tag.empty()) tags.push_back(std::move(tag));
  return tags;
}

// The casts rely on mType matching the record's real class, which the record constructors set.
bool IsLoaded(ResourceManager::BaseRes* record) {
  switch (record->mType) {
    case ResourceManager::ResType_Image:
      return static_cast<MemoryImage*>(static_cast<ResourceManager::ImageRes*>(record)->mImage) != nullptr;
    case ResourceManager::ResType_Sound:
      return static_cast<ResourceManager::SoundRes*>(record)->mSoundId != -1;
    default:
      return static_cast<ResourceManager::FontRes*>(record)->mFont != nullptr;
  }
}

}  // namespace

void ResourceManager::BeginGroup(const std::string& group) {
  // An error left over would stop LoadNextInGroup at once, so it is cleared here. A group no list
  // has named gets an empty list and therefore loads successfully with nothing in it.
  ClearError();
  mCurResGroup = group;
  mCurResGroupList = &mResGroupMap[group];
  mCurResGroupListItr = mCurResGroupList->begin();
  ++mGroupLoadCount[group];
}

bool ResourceManager::LoadNextInGroup() {
  if (mHasFailed || mCurResGroupList == nullptr) return false;
  while (mCurResGroupListItr != mCurResGroupList->end()) {
    // The cursor moves on before the load, so a record that failed is not tried again until the
    // group is begun anew. Records appended to the list meanwhile do not disturb a std::list
    // iterator.
    BaseRes* record = *mCurResGroupListItr++;
    if (record->mFromProgram || IsLoaded(record)) continue;
    switch (record->mType) {
      case ResType_Image:
        return LoadImageResource(static_cast<ImageRes*>(record));
      case ResType_Sound:
        return LoadSoundResource(static_cast<SoundRes*>(record));
      default:
        return LoadFontResource(static_cast<FontRes*>(record));
    }
  }
  return false;
}

bool ResourceManager::LoadGroup(const std::string& group) {
  ClearError();
  // The count rises even when the group is already loaded or the load then fails, so each call
  // needs its own UnloadGroup.
  BeginGroup(group);
  if (IsGroupLoaded(group)) return true;
  while (LoadNextInGroup()) {
  }
  // The loop ends in the same way at the end of the group and on a failure. After a failure the
  // records loaded so far stay loaded, but the group is not entered as loaded.
  if (mHasFailed) return false;
  RecordGroupLoaded(group);
  return true;
}

void ResourceManager::UnloadGroup(const std::string& group) {
  int& count = mGroupLoadCount[group];
  // A group begun twice has the count 2: the first unload only lowers it to 1, and the second
  // releases the records.
  if (--count > 0) return;
  // A group never begun, or unloaded more often than begun, counts 0.
  count = 0;
  UnloadMapGroup(mImageMap, group);
  UnloadMapGroup(mSoundMap, group);
  UnloadMapGroup(mFontMap, group);
  mLoadedGroups.erase(group);
}

void ResourceManager::UnloadMapGroup(ResMap& map, const std::string& group) {
  // An empty group name releases every record of the map. The records themselves stay and can be
  // loaded again.
  for (auto& [id, record] : map)
    if (group.empty() || record->mResGroup == group) record->ReleaseResource();
}

bool ResourceManager::LoadImageResource(ImageRes* record) {
  bool created = false;
  SharedImageHandle handle;
  // The image may already be shared with another user, in which case created stays false. Only the
  // local handle holds it until the alpha steps have succeeded, so a failure there leaves the
  // record unloaded.
  if (mApp != nullptr) handle = mApp->AcquireSharedImage(record->mPath, record->mVariant, &created);
  MemoryImage* image = handle;
  if (image == nullptr) return SetError(FormatString("Failed to load image: %s", record->mPath.c_str()));
  // Alpha from separate files is applied once, when the image is first read.
  if (created && !record->mAlphaImage.empty() && !ApplyAlphaImage(record, image)) return false;
  if (created && !record->mAlphaGridImage.empty() && !ApplyAlphaGrid(record, image)) return false;

  // Scans after the alpha files have been merged in, so that it sees the final alpha.
  image->ScanAlpha();
  record->mImage = handle;
  // These settings are written to the shared image, not to the record: a second record with the
  // same path and variant overwrites the drop flag, rows and columns for both, while texture flags
  // only accumulate.
  image->mDropBitsWanted = record->mPurgeBits;
  if (record->mDDSurface) {
    // Only images without partial transparency may live in a display surface.
    image->ScanAlpha();
    if (!image->HasSemiTransparentPixels()) image->mDropBitsWanted = true;
  }
  if (record->mPalletize) {
    // An image that already has a surface is only marked for palettising; others are converted at
    // once.
    auto* surfaceImage = dynamic_cast<DDImage*>(image);
    if (surfaceImage != nullptr && surfaceImage->mSurface != nullptr)
      image->mPalettiseWanted = true;
    else
      image->MakePalettised();
  }
  if (record->mA4R4G4B4) image->mTextureFlags |= kTextureA4R4G4B4;
  if (record->mA8R8G8B8) image->mTextureFlags |= kTextureA8R8G8B8;
  if (record->mMinimizeSubdivisions) image->mTextureFlags |= kTextureMinimalSubdivision;
  if (record->mAnimInfo.mAnimType != AnimInfo::AnimNone) image->mAnimInfo = std::make_unique<AnimInfo>(record->mAnimInfo);
  image->mNumRows = record->mRows;
  image->mNumCols = record->mCols;
  // Comes last, after the alpha, scan and palette steps that work on the pixels.
  if (image->mDropBitsWanted) image->DropBits();
  OnResourceLoaded(record);
  return true;
}

bool ResourceManager::ApplyAlphaImage(ImageRes* record, MemoryImage* image) {
  // mApp needs no test, since LoadImageResource has an image to pass only when it is set. The mask
  // is freed on return.
  const std::unique_ptr<MemoryImage> mask(mApp->GetImage(record->mAlphaImage, true));
  if (mask == nullptr) return SetError(FormatString("Failed to load image: %s", record->mAlphaImage.c_str()));
  // CopyAlpha walks the mask's full size over the image, so the sizes must be equal.
  if (mask->GetWidth() != image->GetWidth() || mask->GetHeight() != image->GetHeight())
    return SetError(FormatString("AlphaImage size mismatch between %s and %s", record->mPath.c_str(),
                                 record->mAlphaImage.c_str()));
  CopyAlpha(image->GetBits(), image->GetWidth(), mask->GetBits(), mask->GetWidth(), mask->GetHeight(), 0, 0);
  // The alpha was written straight into the pixel array, so the image has to be told.
  image->NoteBitsChanged();
  return true;
}

bool ResourceManager::ApplyAlphaGrid(ImageRes* record, MemoryImage* image) {
  const std::unique_ptr<MemoryImage> mask(mApp->GetImage(record->mAlphaGridImage, true));
  if (mask == nullptr) return SetError(FormatString("Failed to load image: %s", record->mAlphaGridImage.c_str()));
  // Without a cel grid no mask can fit one cel.
  const bool hasGrid = record->mRows > 0 && record->mCols > 0;
  // The mask covers one cel and is repeated on each: an image of 256 by 128 with 4 columns and 2
  // rows needs a mask of 64 by 64. The division rounds down, so with a width of 130 the last 2
  // pixel columns keep their alpha. hasGrid also guards against dividing by zero.
  const int celWidth = hasGrid ? image->GetWidth() / record->mCols : 0;
  const int celHeight = hasGrid ? image->GetHeight() / record->mRows : 0;
  if (!hasGrid || mask->GetWidth() != celWidth || mask->GetHeight() != celHeight)
    return SetError(FormatString("GridAlphaImage size mismatch between %s and %s", record->mPath.c_str(),
                                 record->mAlphaGridImage.c_str()));
  std::uint32_t* bits = image->GetBits();
  const std::uint32_t* maskBits = mask->GetBits();
  for (int row = 0; row < record->mRows; ++row)
    for (int column = 0; column < record->mCols; ++column)
      CopyAlpha(bits, image->GetWidth(), maskBits, celWidth, celHeight, column * celWidth, row * celHeight);
  image->NoteBitsChanged();
  return true;
}

// The source is chosen in a fixed order: system font, font on a given image, copy of another font,
// font file. An image attribute thus wins over a "!ref:" path.
bool ResourceManager::LoadFontResource(FontRes* record) {
  static const std::string kRefPrefix = "!ref:";
  Font* font = nullptr;
  if (record->mSysFont) {
    font = new SysFont(record->mPath, record->mSize, record->mBold, record->mItalic,
                       record->mUnderline);
  } else if (!record->mImagePath.empty()) {
    MemoryImage* image = mApp != nullptr ? mApp->GetImage(record->mImagePath, true) : nullptr;
    if (image == nullptr) return SetError(FormatString("Failed to load image: %s", record->mImagePath.c_str()));
    // The image is stored before the font is checked, so an earlier failed attempt may have left
    // one here; the record owns it and replaces it.
    delete record->mImage;
    record->mImage = image;
    font = new ImageFont(image, record->mPath);
  } else if (record->mPath.compare(0, kRefPrefix.size(), kRefPrefix) == 0) {
    const std::string id = record->mPath.substr(kRefPrefix.size());
    Font* source = FindFont(id);
    // FindFont does not load, so the referenced font must be loaded already, for instance by
    // standing earlier in the same group.
    if (source == nullptr) return SetError("Ref font not found: " + id);
    font = source->Duplicate();
  } else {
    font = new ImageFont(mApp, record->mPath);
  }

  if (auto* imageFont = dynamic_cast<ImageFont*>(font)) {
    if (imageFont->mFontData == nullptr || !imageFont->mFontData->mInitialized) {
      // The record has not been given the font yet, so it is deleted here and the record stays
      // unloaded.
      delete font;
      return SetError(FormatString("Failed to load font: %s", record->mPath.c_str()));
    }
    if (!record->mTags.empty()) {
      for (const std::string& tag : SplitTags(record->mTags)) imageFont->AddTag(tag);
      imageFont->EnsureActiveLayers();
    }
  }
  record->mFont = font;
  OnResourceLoaded(record);
  return true;
}

bool ResourceManager::LoadSoundResource(SoundRes* record) {
  SoundManager* sounds = mApp != nullptr ? mApp->soundManager.get() : nullptr;
  // Without an app or sound manager the id is -1 too, so that case gives the same error as having
  // no free id.
  const int id = sounds != nullptr ? sounds->GetFreeSoundId() : -1;
  if (id < 0) return SetError("Out of free sound ids");
  if (!sounds->LoadSound(static_cast<unsigned>(id), record->mPath))
    return SetError(FormatString("Failed to load sound: %s", record->mPath.c_str()));
  // A volume of 0 counts as given and is applied; only a negative one is skipped.
  if (record->mVolume >= 0) sounds->SetBaseVolume(static_cast<unsigned>(id), record->mVolume);
  if (record->mPanning != 0) sounds->SetBasePan(static_cast<unsigned>(id), record->mPanning);
  record->mSoundId = id;
  OnResourceLoaded(record);
  return true;
}

// Does not load: a record that exists but is not loaded throws just like an unknown id. SetError
// keeps an earlier error, so the exception may carry that older text.
SharedImageHandle ResourceManager::ImageById(const std::string& id) {
  auto* record = Find<ImageRes>(mImageMap, id);
  if (record != nullptr && IsLoaded(record)) return record->mImage;
  SetError(FormatString("Image resource not found: %s", id.c_str()));
  throw ResourceManagerException(GetErrorText());
}

int ResourceManager::SoundById(const std::string& id) {
  auto* record = Find<SoundRes>(mSoundMap, id);
  if (record != nullptr && IsLoaded(record)) return record->mSoundId;
  SetError(FormatString("Sound resource not found: %s", id.c_str()));
  throw ResourceManagerException(GetErrorText());
}

Font* ResourceManager::FontById(const std::string& id) {
  auto* record = Find<FontRes>(mFontMap, id);
  if (record != nullptr && IsLoaded(record)) return record->mFont;
  SetError(FormatString("Font resource not found: %s", id.c_str()));
  throw ResourceManagerException(GetErrorText());
}

SharedImageHandle ResourceManager::LoadImageById(const std::string& id) {
  auto* record = Find<ImageRes>(mImageMap, id);
  if (record == nullptr) return {};
  // A record made by the program is returned once the program has filled it, but is never loaded
  // here. Loading this way leaves the group's count alone, and a failure sets the error that stops
  // LoadNextInGroup until it is cleared.
  if (IsLoaded(record) || (!record->mFromProgram && LoadImageResource(record))) return record->mImage;
  return {};
}

Font* ResourceManager::LoadFontById(const std::string& id) {
  auto* record = Find<FontRes>(mFontMap, id);
  if (record == nullptr) return nullptr;
  if (IsLoaded(record) || (!record->mFromProgram && LoadFontResource(record))) return record->mFont;
  return nullptr;
}

SharedImageHandle ResourceManager::FindImage(const std::string& id) {
  auto* record = Find<ImageRes>(mImageMap, id);
  return record != nullptr && IsLoaded(record) ? record->mImage : SharedImageHandle();
}

Font* ResourceManager::FindFont(const std::string& id) {
  auto* record = Find<FontRes>(mFontMap, id);
  // An unloaded font is null already, so no separate test is needed.
  return record != nullptr ? record->mFont : nullptr;
}

}  // namespace Kite
