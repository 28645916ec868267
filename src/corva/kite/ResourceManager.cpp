#include "corva/kite/ResourceManager.hpp"

#include "corva/DirectoryListing.hpp"
#include "corva/Exception.hpp"
#include "corva/ProfileScope.hpp"
#include "corva/kite/app_paths.hpp"
#include "corva/kite/gui/skin_settings.hpp"
#include "engine/pak_file.hpp"

namespace corva::kite {

namespace {

bool has_extension(const std::string& path) {
  const std::size_t dot = path.rfind('.');
  const std::size_t separator = path.find_last_of("\\/");
  return dot != std::string::npos && (separator == std::string::npos || dot > separator);
}

// A path without an extension stands for a file of that name with any extension.
bool exists_on_disk(const std::string& path) {
  DirectoryListing listing(has_extension(path) ? path : path + ".*", DirectoryListing::list_files);
  return listing.begin() != listing.end();
}

bool exists_in_archives(const std::string& path) {
  Kite::PakFileHandle* handle = Kite::PakFOpen(path.c_str(), "r");
  if (handle == nullptr) return false;
  Kite::PakFClose(handle);
  return true;
}

// Points the record at its language variant for good when a file exists for it.
void prefer_local_variant(Kite::ResourceManager::BaseRes& record) {
  std::string variant = resource_local_path(record.mPath);
  if (exists_on_disk(variant) || exists_in_archives(variant)) record.mPath = std::move(variant);
}

}  // namespace

ResourceManager::ResourceManager(Kite::KiteAppBase* app) : Kite::ResourceManager(app) {}

ResourceManager::~ResourceManager() = default;

bool ResourceManager::LoadImageResource(ImageRes* record) {
  prefer_local_variant(*record);
  return Kite::ResourceManager::LoadImageResource(record);
}

bool ResourceManager::LoadFontResource(FontRes* record) {
  prefer_local_variant(*record);
  return Kite::ResourceManager::LoadFontResource(record);
}

bool ResourceManager::LoadSoundResource(SoundRes* record) {
  prefer_local_variant(*record);
  return Kite::ResourceManager::LoadSoundResource(record);
}

int ResourceManager::begin_load(const std::string& group) {
  ClearError();
  BeginGroup(group);
  group_ = group;
  loaded_ = 0;
  total_ = CountResources(group);
  return total_;
}

bool ResourceManager::load_next() {
  ProfileScope scope("ResourceManager::load_next()");
  // Resources on demand load as they are asked for: the group is done at once.
  if (is_load_on_demand()) {
    loaded_ = total_;
    return true;
  }
  if (mCurResGroup != group_) return_to_own_group();
  if (LoadNextInGroup()) {
    ++loaded_;
    return true;
  }
  if (HadError()) {
    const std::string message = "Can't load resources" + GetErrorText();
    raise_runtime_error(SourceLocation{"kite\\ResourceManager", 75, "corva::kite::ResourceManager::load_next"},
                        message.c_str());
  }
  RecordGroupLoaded(mCurResGroup);
  return false;
}

// Every screen loads a group of its own when it is made, which begins that
// group in the engine: a screen made between two slices (a notice over the
// player list before the list's first update) must not end the group being
// loaded here in its place. The group goes on from its first record not yet
// loaded; its load count stays as begin_load left it.
void ResourceManager::return_to_own_group() {
  mCurResGroup = group_;
  mCurResGroupList = &mResGroupMap[group_];
  mCurResGroupListItr = mCurResGroupList->begin();
}

}  // namespace corva::kite
