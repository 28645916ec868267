/*
 * Turns an XML resource list into records without loading what they name. ParseResourcesFile opens
 * the parser and checks the root, ReadManifest walks the groups, ReadGroupElements hands each
 * entry to its reader, and ReadCommonAttributes files the record. The map of its kind owns the
 * record, while the group's list holds a plain pointer in file order, the order in which groups
 * are loaded. The current group, default path and id prefix are members that carry over between
 * elements, so the order within a list matters. SetError returns false, so a reader can report and
 * leave in one statement.
 */
#include "engine/ResourceManager.hpp"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cwchar>

#include "engine/CriticalLock.hpp"
#include "engine/Font.hpp"
#include "engine/Image.hpp"
#include "engine/KiteAppBase.hpp"
#include "engine/SoundManager.hpp"
#include "engine/XMLParser.hpp"
#include "engine/path_utilities.hpp"
#include "engine/string_utilities.hpp"

namespace Kite {

namespace {

// Records may be registered from loader threads as well as the main thread.
CriticalLock& RecordLock() {
  static CriticalLock lock;
  return lock;
}

bool HasAttribute(const XMLElement& element, const wchar_t* name) { return element.attributes.count(name) != 0; }

std::wstring Attribute(const XMLElement& element, const wchar_t* name) {
  const auto found = element.attributes.find(name);
  return found == element.attributes.end() ? std::wstring() : found->second;
}

std::string NarrowAttribute(const XMLElement& element, const wchar_t* name) {
  return NarrowStringCopy(Attribute(element, name));
}

// Optional blanks and sign, then decimal digits up to the first other
// character; no digit gives 0 and values beyond an int are held at its ends.
int ReadInt(const std::wstring& text) {
  std::size_t at = 0;
  while (at < text.size() && std::iswspace(static_cast<wint_t>(text[at]))) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == L'-' || text[at] == L'+')) negative = text[at++] == L'-';
  // Holding the value at INT_MAX + 1 after each digit keeps the next multiplication far inside a
  // long long however many digits follow. The extra 1 lets "-2147483648" through; without a minus
  // the final clamp brings it down to INT_MAX.
  long long value = 0;
  for (; at < text.size() && text[at] >= L'0' && text[at] <= L'9'; ++at)
    value = std::min<long long>(value * 10 + (text[at] - L'0'), static_cast<long long>(INT_MAX) + 1);
  value = negative ? -value : value;
  return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// "1,2,3": an integer at the start and after every comma; an empty text gives
// one 0 and a trailing comma adds a 0.
std::vector<std::int32_t> ReadIntList(const std::wstring& text) {
  std::vector<std::int32_t> values;
  std::size_t at = 0;
  for (;;) {
    // ReadInt stops at the comma by itself, so it can be given the whole rest of the text: "4,,7"
    // gives 4, 0, 7.
    values.push_back(ReadInt(text.substr(at)));
    const std::size_t comma = text.find(L',', at);
    if (comma == std::wstring::npos) return values;
    at = comma + 1;
  }
}

std::string WithoutTrailingSeparator(std::string path) {
  // Takes off one separator at most, so "art//" becomes "art/".
  if (!path.empty() && (path.back() == '\\' || path.back() == '/')) path.pop_back();
  return path;
}

}  // namespace

void ResourceManager::SoundRes::ReleaseResource() {
  // A negative id means nothing is loaded. The id is reset below, so a second release does
  // nothing.
  if (mSoundId >= 0 && mManager->mApp != nullptr && mManager->mApp->soundManager)
    mManager->mApp->soundManager->ReleaseSound(static_cast<unsigned>(mSoundId));
  mSoundId = -1;
}

void ResourceManager::FontRes::ReleaseResource() {
  // The font goes before the image, because LoadFontResource may have built it on that image. Both
  // pointers are then cleared, since the destructor runs this again after an explicit release.
  delete mFont;
  delete mImage;
  mFont = nullptr;
  mImage = nullptr;
}

ResourceManager::ResourceManager(KiteAppBase* app) : mApp(app) {}

ResourceManager::~ResourceManager() {
  DeleteAllRecords(mImageMap);
  DeleteAllRecords(mSoundMap);
  DeleteAllRecords(mFontMap);
}

void ResourceManager::DeleteAllRecords(ResMap& map) {
  // SoundRes has no destructor that frees its sound, so clearing the map alone would leave the
  // sound id taken. Each record is therefore released first.
  for (auto& [id, record] : map) record->ReleaseResource();
  map.clear();
}

bool ResourceManager::SetError(const std::string& text) {
  if (mHasFailed) return false;
  mHasFailed = true;
  mError = text;
  // The parser exists only while a list is read, so an error from loading carries no line or file.
  if (mXMLParser) {
    if (mXMLParser->LineNumber() > 0) mError += FormatString(" on Line %d", mXMLParser->LineNumber());
    if (!mXMLParser->FileName().empty()) mError += " in File '" + mXMLParser->FileName() + "'";
  }
  return false;
}

void ResourceManager::ClearError() {
  mError.clear();
  mHasFailed = false;
}

bool ResourceManager::ReadElement(XMLElement& element) {
  // Starts from an empty element, so no attribute of the previous one can be mistaken for one of
  // this.
  element = XMLElement();
  return mXMLParser->ReadElement(&element);
}

// The error state is not cleared here: an error still set from an earlier call makes the result
// false even for a good list. When the file cannot be opened, that message is the one kept, even
// if the read after it reports another.
bool ResourceManager::ParseResourcesFile(const std::string& path) {
  mXMLParser = std::make_unique<XMLParser>();
  if (!mXMLParser->Open(path)) SetError("Resource file not found: " + path);

  XMLElement element;
  // Whatever stands ahead of the first start tag is skipped.
  do {
    if (!ReadElement(element)) {
      SetError(NarrowStringCopy(mXMLParser->ErrorText()));
      mXMLParser.reset();
      return false;
    }
  } while (element.kind != XMLElement::Start);

  // Under another root the groups are still read, but the result is false.
  if (element.value != L"ResourceManifest") SetError("Expecting ResourceManifest tag");
  return ReadManifest();
}

bool ResourceManager::ReadManifest() {
  XMLElement element;
  while (!mXMLParser->Failed() && ReadElement(element)) {
    if (element.kind == XMLElement::Start) {
      if (element.value != L"Resources") {
        SetError("Invalid Section '" + NarrowStringCopy(element.value) + "'");
        break;
      }
      mCurResGroup = NarrowAttribute(element, L"id");
      // A group id met again, in this list or a later one, finds its existing list, so the new
      // records are appended to it. The pointer stays good while other groups are added, because a
      // std::map does not move its entries.
      mCurResGroupList = &mResGroupMap[mCurResGroup];
      if (mCurResGroup.empty()) {
        SetError("No id specified.");
        break;
      }
      if (!ReadGroupElements()) break;
    } else if (element.kind == XMLElement::Text) {
      SetError("Element Not Expected '" + NarrowStringCopy(element.value) + "'");
      break;
    }
  }
  // The loop ends in the same way at the end of the file and on a parse error; Failed tells them
  // apart. If a reader has already set an error, that one stays.
  if (mXMLParser->Failed()) SetError(NarrowStringCopy(mXMLParser->ErrorText()));
  mXMLParser.reset();
  return !mHasFailed;
}

bool ResourceManager::ReadGroupElements() {
  XMLElement element;
  for (;;) {
    // Leaves without a message of its own; ReadManifest adds the parser's text when the parser has
    // failed.
    if (!ReadElement(element)) return false;
    switch (element.kind) {
      case XMLElement::Start: {
        bool read = false;
        if (element.value == L"Image")
          read = ReadImageElement(element);
        else if (element.value == L"Sound")
          read = ReadSoundElement(element);
        else if (element.value == L"Font")
          read = ReadFontElement(element);
        else if (element.value == L"SetDefaults")
          read = ReadSetDefaults(element);
        else
          return SetError("Invalid Section '" + NarrowStringCopy(element.value) + "'");
        if (!read) return false;
        // An entry has no content, so the very next element must be its end tag. It has to be
        // consumed here, or the End case below would take it for the end of the group.
        if (!ReadElement(element) || element.kind != XMLElement::End) return SetError("Unexpected element found.");
        break;
      }
      case XMLElement::Text:
        return SetError("Element Not Expected '" + NarrowStringCopy(element.value) + "'");
      case XMLElement::End:
        return true;
      default:
        break;
    }
  }
}

bool ResourceManager::ReadCommonAttributes(XMLElement& element, BaseRes* record, ResMap& map) {
  // Held over both the map insert and the append to the group's list, so that other registrations
  // do not come between them.
  CriticalLock::Lock lock(RecordLock());
  const std::string path = NarrowAttribute(element, L"path");
  if (path.empty()) return SetError("No path specified.");

  record->mFromProgram = false;
  // A path starting with '!' is a command and not a file, so the default path is not put before
  // it; the "!sys:" and "!ref:" tests of the fonts rely on the prefix still being at the front.
  if (path[0] == '!') {
    record->mPath = path;
    record->mFromProgram = path == "!program";
  } else {
    record->mPath = mDefaultPath + path;
  }
  const std::string id = HasAttribute(element, L"id") ? NarrowAttribute(element, L"id") : PathLeaf(record->mPath, true);
  record->mResGroup = mCurResGroup;
  // The prefix applies to ids taken from the path as well as to given ones: with the prefix
  // "IMAGE_", the id "LOGO" is stored as "IMAGE_LOGO".
  record->mId = mDefaultIdPrefix + id;

  // try_emplace builds the owning pointer only when the id is new. With emplace, a refused record
  // could be deleted inside the map call and then again by the caller, who still owns it when this
  // returns false.
  if (!map.try_emplace(record->mId, record).second) return SetError("Resource already defined.");
  mCurResGroupList->push_back(record);
  return true;
}

// Each Read...Element gives its record to the map once the common attributes
// are read; a record refused there is deleted here.
bool ResourceManager::ReadImageElement(XMLElement& element) {
  auto owned = std::make_unique<ImageRes>();
  ImageRes* record = owned.get();
  if (!ReadCommonAttributes(element, record, mImageMap)) return false;
  // The map owns the record from here on, so an error further down leaves it registered with the
  // attributes read so far.
  owned.release();

  // For the flags only the presence of the attribute counts, not its value: nopal="0" turns the
  // palette off too.
  const auto has = [&element](const wchar_t* name) { return HasAttribute(element, name); };
  record->mPalletize = !has(L"nopal");
  record->mA4R4G4B4 = has(L"a4r4g4b4");
  record->mDDSurface = has(L"ddsurface");
  const bool threeD = mApp != nullptr && mApp->Is3DAccelerated();
  // The choice between the 2-D and 3-D attribute is made while the list is read and stored, so a
  // later change of display mode does not alter it.
  record->mPurgeBits = has(L"nobits") || (threeD ? has(L"nobits3d") : has(L"nobits2d"));
  record->mA8R8G8B8 = has(L"a8r8g8b8");
  record->mMinimizeSubdivisions = has(L"minsubdivide");
  if (has(L"alphaimage")) record->mAlphaImage = mDefaultPath + NarrowAttribute(element, L"alphaimage");
  if (has(L"alphacolor")) {
    // The text is read as hexadecimal, so "FF8000" gives 0xFF8000; text that is not a number
    // leaves the default 0xFFFFFF.
    unsigned color = 0;
    if (std::swscanf(Attribute(element, L"alphacolor").c_str(), L"%x", &color) == 1)
      record->mAlphaColor = static_cast<int>(color);
  }
  if (has(L"variant")) record->mVariant = NarrowAttribute(element, L"variant");
  if (has(L"alphagrid")) record->mAlphaGridImage = mDefaultPath + NarrowAttribute(element, L"alphagrid");
  if (has(L"rows")) record->mRows = ReadInt(Attribute(element, L"rows"));
  if (has(L"cols")) record->mCols = ReadInt(Attribute(element, L"cols"));

  AnimInfo& anim = record->mAnimInfo;
  if (has(L"anim")) {
    const std::string type = LowerCase(NarrowAttribute(element, L"anim"));
    if (type == "none")
      anim.mAnimType = AnimInfo::AnimNone;
    else if (type == "once")
      anim.mAnimType = AnimInfo::AnimOnce;
    else if (type == "pingpong")
      anim.mAnimType = AnimInfo::AnimPingPong;
    else if (type == "loop")
      anim.mAnimType = AnimInfo::AnimLoop;
    else
      return SetError("Invalid animation type.");
  }
  // Without an animation type the delay and frame attributes are ignored.
  if (anim.mAnimType != AnimInfo::AnimNone) {
    int beginDelay = 0;
    int endDelay = 0;
    if (has(L"framedelay")) anim.mFrameDelay = ReadInt(Attribute(element, L"framedelay"));
    if (has(L"begindelay")) beginDelay = ReadInt(Attribute(element, L"begindelay"));
    if (has(L"enddelay")) endDelay = ReadInt(Attribute(element, L"enddelay"));
    if (has(L"perframedelay")) anim.mPerFrameDelay = ReadIntList(Attribute(element, L"perframedelay"));
    if (has(L"framemap")) anim.mFrameMap = ReadIntList(Attribute(element, L"framemap"));
    // The frame count is the longer side of the cel grid, so rows and cols must have been read by
    // now: 1 row of 8 columns gives 8, and so does a grid of 4 by 8.
    anim.Compute(std::max(record->mRows, record->mCols), beginDelay, endDelay);
  }
  return true;
}

bool ResourceManager::ReadSoundElement(XMLElement& element) {
  auto owned = std::make_unique<SoundRes>(this);
  SoundRes* record = owned.get();
  if (!ReadCommonAttributes(element, record, mSoundMap)) return false;
  owned.release();
  // Text that is not a number leaves the volume at -1, which LoadSoundResource takes as not given.
  if (HasAttribute(element, L"volume")) std::swscanf(Attribute(element, L"volume").c_str(), L"%lf", &record->mVolume);
  if (HasAttribute(element, L"pan")) record->mPanning = ReadInt(Attribute(element, L"pan"));
  return true;
}

bool ResourceManager::ReadFontElement(XMLElement& element) {
  auto owned = std::make_unique<FontRes>();
  FontRes* record = owned.get();
  if (!ReadCommonAttributes(element, record, mFontMap)) return false;
  owned.release();

  record->mImagePath = NarrowAttribute(element, L"image");
  record->mTags = NarrowAttribute(element, L"tags");
  static const std::string kSysPrefix = "!sys:";
  // "!sys:Name" becomes the path "Name" with mSysFont set. The record is already in the map, so an
  // id derived from the path was made before the prefix was cut off.
  if (record->mPath.compare(0, kSysPrefix.size(), kSysPrefix) == 0) {
    record->mSysFont = true;
    record->mPath.erase(0, kSysPrefix.size());
    if (!HasAttribute(element, L"size")) return SetError("SysFont needs point size");
    record->mSize = ReadInt(Attribute(element, L"size"));
    // A size without digits reads as 0 and is refused here as well.
    if (record->mSize < 1) return SetError("SysFont needs point size");
    record->mBold = HasAttribute(element, L"bold");
    record->mItalic = HasAttribute(element, L"italic");
    record->mUnderline = HasAttribute(element, L"underline");
  }
  return true;
}

bool ResourceManager::ReadSetDefaults(XMLElement& element) {
  // The defaults hold for the elements that follow, in later groups and lists too, until another
  // SetDefaults changes them. The separator is normalised: both "art" and "art\" become "art/".
  if (HasAttribute(element, L"path")) mDefaultPath = WithoutTrailingSeparator(NarrowAttribute(element, L"path")) + "/";
  if (HasAttribute(element, L"idprefix"))
    mDefaultIdPrefix = WithoutTrailingSeparator(NarrowAttribute(element, L"idprefix"));
  return true;
}

int ResourceManager::Count(const ResMap& map, const std::string& group) {
  if (group.empty()) return static_cast<int>(map.size());
  // Counts over the map of one kind, because a group's list mixes images, sounds and fonts.
  return static_cast<int>(std::count_if(map.begin(), map.end(), [&group](const auto& entry) {
    return entry.second->mResGroup == group && !entry.second->mFromProgram;
  }));
}

int ResourceManager::CountResources(const std::string& group) const {
  return CountImages(group) + CountSounds(group) + CountFonts(group);
}

}  // namespace Kite
