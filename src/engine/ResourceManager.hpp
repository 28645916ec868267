#pragma once

#include <exception>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/AnimInfo.hpp"
#include "engine/SharedImage.hpp"

namespace Kite {

class Font;
class Image;
class KiteAppBase;
class MemoryImage;
class XMLParser;
struct XMLElement;

// Thrown by the lookups by id; carries the manager's error text.
class ResourceManagerException : public std::exception {
 public:
  explicit ResourceManagerException(std::string text) : mText(std::move(text)) {}
  std::string mText;
};

// The images, sounds and fonts the resource lists name, by kind and id and by
// group. Lists are read into records; groups are loaded one record at a time
// or whole, counted, and unloaded when their last user lets go. Errors give a
// false result and one error text: the first since the last clearing.
class ResourceManager {
 public:
  enum ResType { ResType_Image = 0, ResType_Sound = 1, ResType_Font = 2 };

  struct BaseRes {
    explicit BaseRes(int type) : mType(type) {}
    virtual ~BaseRes() = default;
    // Frees what loading made; the record stays and can be loaded again.
    virtual void ReleaseResource() {}

    int mType;
    std::string mId;
    std::string mResGroup;
    std::string mPath;
    bool mFromProgram = false;  // "!program": the program makes the resource itself
  };

  struct ImageRes : BaseRes {
    ImageRes() : BaseRes(ResType_Image) {}
    void ReleaseResource() override { mImage.Release(); }

    SharedImageHandle mImage;
    std::string mAlphaImage;
    std::string mAlphaGridImage;
    std::string mVariant;
    bool mPalletize = false;
    bool mA4R4G4B4 = false;
    bool mA8R8G8B8 = false;
    bool mDDSurface = false;
    bool mPurgeBits = false;
    bool mMinimizeSubdivisions = false;
    int mRows = 1;
    int mCols = 1;
    int mAlphaColor = 0xFFFFFF;
    AnimInfo mAnimInfo;
  };

  struct SoundRes : BaseRes {
    explicit SoundRes(ResourceManager* manager) : BaseRes(ResType_Sound), mManager(manager) {}
    void ReleaseResource() override;

    ResourceManager* mManager;
    int mSoundId = -1;
    double mVolume = -1.0;  // below 0: not given
    int mPanning = 0;
  };

  struct FontRes : BaseRes {
    FontRes() : BaseRes(ResType_Font) {}
    ~FontRes() override { FontRes::ReleaseResource(); }
    void ReleaseResource() override;

    Font* mFont = nullptr;
    Image* mImage = nullptr;
    std::string mImagePath;
    std::string mTags;
    bool mSysFont = false;
    bool mBold = false;
    bool mItalic = false;
    bool mUnderline = false;
    int mSize = 0;
  };

  using ResMap = std::map<std::string, std::unique_ptr<BaseRes>>;
  using ResList = std::list<BaseRes*>;

  explicit ResourceManager(KiteAppBase* app);
  ResourceManager(const ResourceManager&) = delete;
  ResourceManager& operator=(const ResourceManager&) = delete;
  virtual ~ResourceManager();

  // Reads one resource list; groups and records add to those already read.
  bool ParseResourcesFile(const std::string& path);
  std::string GetErrorText() const { return mError; }
  bool HadError() const { return mHasFailed; }
  // Keeps the first error only (with line and file while a list is read); false.
  bool SetError(const std::string& text);
  void ClearError();

  virtual bool ReadCommonAttributes(XMLElement& element, BaseRes* record, ResMap& map);
  virtual bool ReadSoundElement(XMLElement& element);
  virtual bool ReadImageElement(XMLElement& element);
  virtual bool ReadFontElement(XMLElement& element);
  virtual bool ReadSetDefaults(XMLElement& element);
  virtual bool ReadGroupElements();

  virtual void UnloadGroup(const std::string& group);
  virtual void UnloadMapGroup(ResMap& map, const std::string& group);
  virtual bool LoadImageResource(ImageRes* record);
  virtual bool LoadFontResource(FontRes* record);
  virtual bool LoadSoundResource(SoundRes* record);
  // Loads the next record of the group begun last that is not loaded yet:
  // false at the end of the group or when a load failed (HadError tells).
  virtual bool LoadNextInGroup();
  virtual void OnResourceLoaded(BaseRes* record) { (void)record; }
  virtual void BeginGroup(const std::string& group);
  virtual void RecordGroupLoaded(const std::string& group) { mLoadedGroups.insert(group); }
  virtual bool LoadGroup(const std::string& group);
  virtual SharedImageHandle ImageById(const std::string& id);
  virtual int SoundById(const std::string& id);
  virtual Font* FontById(const std::string& id);

  bool IsGroupLoaded(const std::string& group) const { return mLoadedGroups.count(group) != 0; }
  // Load on demand and never throw; empty or null when there is no record
  // or it cannot be loaded.
  SharedImageHandle LoadImageById(const std::string& id);
  Font* LoadFontById(const std::string& id);
  // The loaded resource, never loading it.
  SharedImageHandle FindImage(const std::string& id);
  Font* FindFont(const std::string& id);

  // With an empty group, every record of the kind; else the group's records
  // that are not made by the program.
  int CountImages(const std::string& group) const { return Count(mImageMap, group); }
  int CountSounds(const std::string& group) const { return Count(mSoundMap, group); }
  int CountFonts(const std::string& group) const { return Count(mFontMap, group); }
  int CountResources(const std::string& group) const;

  ResMap mImageMap;
  ResMap mSoundMap;
  ResMap mFontMap;
  std::unique_ptr<XMLParser> mXMLParser;  // only while a list is read
  std::string mError;
  bool mHasFailed = false;
  KiteAppBase* mApp;
  std::string mCurResGroup;
  std::string mDefaultPath;
  std::string mDefaultIdPrefix;
  std::map<std::string, ResList> mResGroupMap;
  ResList* mCurResGroupList = nullptr;
  ResList::iterator mCurResGroupListItr;
  std::set<std::string> mLoadedGroups;
  std::map<std::string, int> mGroupLoadCount;

 protected:
  bool ReadManifest();
  bool ApplyAlphaImage(ImageRes* record, MemoryImage* image);
  bool ApplyAlphaGrid(ImageRes* record, MemoryImage* image);
  void DeleteAllRecords(ResMap& map);

 private:
  bool ReadElement(XMLElement& element);
  static int Count(const ResMap& map, const std::string& group);
  // The record of the id and kind, or null.
  template <class Record>
  static Record* Find(ResMap& map, const std::string& id) {
    const auto found = map.find(id);
    return found == map.end() ? nullptr : static_cast<Record*>(found->second.get());
  }
};

}  // namespace Kite
