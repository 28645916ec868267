/*
 * Turns a picture name into an image that shows part of a shared texture, as told by a small link
 * file beside the picture. GetImage finds the link record, resolves the texture path against the
 * link's folder, takes one use of the texture and hands out a linked image. Release gives that use
 * back and drops the texture with the last one. Link records, textures and use counts are shared
 * between threads, so both public methods hold mLock throughout, and the private helpers rely on
 * that.
 */
#include "engine/ImageLinkRegistry.hpp"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <vector>

#include "corva/LogChannel.hpp"
#include "engine/DDImage.hpp"
#include "engine/ImageLib.hpp"
#include "engine/PictureFile.hpp"
#include "engine/pak_file.hpp"

static corva::LogChannel channel("Kite.ImageLinkRegistry", corva::log_channel_error, 0);

namespace Kite {

namespace {

// Only this much of a link file is read; keys further on are not seen.
constexpr int kMaxLinkFileBytes = 1024;
constexpr const char* kRectKey = "rect=";
constexpr const char* kTextureKey = "texture=";

// compare clamps the length to the text, so a text shorter than the prefix is simply unequal.
bool StartsWith(const std::string& text, const std::string& prefix) { return text.compare(0, prefix.size(), prefix) == 0; }

// Lines end with a line feed, the carriage return before it dropped.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t feed; (feed = text.find('\n', start)) != std::string::npos; start = feed + 1) {
    std::size_t end = feed;
    if (end > start && text[end - 1] == '\r') --end;
    lines.push_back(text.substr(start, end - start));
  }
  // The rest after the last line feed is a line too, possibly an empty one.
  lines.push_back(text.substr(start));
  return lines;
}

// An integer after optional blanks; false when there is none or it does not fit.
bool ReadInteger(const char*& cursor, int& value) {
  char* end = nullptr;
  const long long read = std::strtoll(cursor, &end, 10);
  // strtoll clamps numbers too large for it to its own limits, which lie outside int and so fail
  // here as well. Cursor and value stay unchanged on failure.
  if (end == cursor || read < INT_MIN || read > INT_MAX) return false;
  value = static_cast<int>(read);
  cursor = end;
  return true;
}

// Integers separated by one character each; true with exactly four.
bool ParseRect(const std::string& text, Rect& rect) {
  // The fifth slot tells a list that is too long from a good one: "1,2,3,4,5" counts to five and
  // is refused.
  int values[5] = {};
  int count = 0;
  const char* cursor = text.c_str();
  while (count < 5 && ReadInteger(cursor, values[count])) {
    ++count;
    // Stepping on from here would leave the string.
    if (*cursor == '\0') break;
    ++cursor;
  }
  if (count != 4) return false;
  rect = Rect(values[0], values[1], values[2], values[3]);
  return true;
}

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

bool StartsWithParent(const std::string& path) { return path.size() >= 3 && path[0] == '.' && path[1] == '.' && IsSeparator(path[2]); }

// A texture path that stays inside the data folder: relative, and without
// ".." steps once the leading ones are resolved.
bool StaysInDataFolder(const std::string& path) {
  if (path.empty() || IsSeparator(path[0]) || path.find(':') != std::string::npos) return false;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = start;
    while (end < path.size() && !IsSeparator(path[end])) ++end;
    // Compares whole steps: "a/../b" is refused, while "a..b" passes.
    if (path.compare(start, end - start, "..") == 0) return false;
    start = end + 1;
  }
  return true;
}

// The texture's full path: each leading "..\" climbs one folder from the link
// file's folder. Empty when the path would leave the data folder.
std::string ResolveTexturePath(std::string folder, std::string path) {
  // From folder "images/ui", the path "../atlas.png" becomes "images/atlas.png". A second "../"
  // would leave the folder empty, and a third is refused.
  while (StartsWithParent(path)) {
    if (folder.empty()) return std::string();
    path.erase(0, 3);
    const std::size_t separator = folder.find_last_of("\\/");
    folder = separator == std::string::npos ? std::string() : folder.substr(0, separator);
  }
  if (!StaysInDataFolder(path)) return std::string();
  return folder.empty() ? path : folder + "/" + path;
}

}  // namespace

// The pointer stays valid when more links are added, since map entries do not move. A missing link
// file is not remembered, so the next request looks for it again.
const ImageLinkRegistry::LinkRecord* ImageLinkRegistry::FindLink(const std::string& linkName) {
  const auto known = mLinks.find(linkName);
  if (known != mLinks.end()) return &known->second;
  if (!PakFileExists(linkName.c_str())) return nullptr;
  ImageLib::PictureFile file(linkName);
  if (!file) return nullptr;
  std::string text(kMaxLinkFileBytes, '\0');
  text.resize(static_cast<std::size_t>(file.Read(text.data(), kMaxLinkFileBytes)));
  // A file without a texture line still gets a record; its empty path is refused later in
  // ResolveTexturePath.
  LinkRecord& record = mLinks[linkName];
  for (const std::string& line : SplitLines(text)) {
    if (StartsWith(line, kRectKey))
      ParseRect(line.substr(std::string(kRectKey).size()), record.rect);
    else if (StartsWith(line, kTextureKey))
      record.texturePath = line.substr(std::string(kTextureKey).size());
  }
  return &record;
}

// Each successful call adds one use that a Release must give back. commitBits matters only to the
// call that loads the texture.
std::shared_ptr<DDImage> ImageLinkRegistry::AcquireTexture(const std::string& path, bool commitBits) {
  const auto known = mTextures.find(path);
  if (known != mTextures.end() && known->second != nullptr) {
    ++mTextureUses[known->second.get()].count;
    return known->second;
  }
  const std::unique_ptr<ImageLib::Image> decoded = ImageLib::LoadImageByName(path, true);
  if (decoded == nullptr) return nullptr;
  auto texture = std::make_shared<DDImage>();
  texture->mFilePath = path;
  texture->TakePicture(*decoded, commitBits);
  mTextures[path] = texture;
  // Keyed by the texture's address because that is all Release is given.
  mTextureUses[texture.get()] = TextureUse{path, 1};
  return texture;
}

DDImage* ImageLinkRegistry::GetImage(const std::string& name, bool commitBits) {
  const std::size_t separator = name.find_last_of("\\/");
  const std::string folder = separator == std::string::npos ? std::string() : name.substr(0, separator);
  const std::string linkName = name.substr(0, ImageLib::ExtensionStart(name)) + ".ilnk";

  // Held while decoding too, so two threads asking for the same texture load it once.
  std::lock_guard<std::mutex> lock(mLock);
  const LinkRecord* record = FindLink(linkName);
  if (record == nullptr) return nullptr;
  const std::string texturePath = ResolveTexturePath(folder, record->texturePath);
  if (texturePath.empty()) {
    channel << "Image link " << linkName << " names a texture outside the data folder: " << record->texturePath
            << std::endl;
    return nullptr;
  }
  const std::shared_ptr<DDImage> texture = AcquireTexture(texturePath, commitBits);
  if (texture == nullptr) return nullptr;
  // A rectangle reaching past the texture shows only the part inside it.
  const Rect rect = record->rect.Intersection(Rect(0, 0, texture->GetWidth(), texture->GetHeight()));
  auto* image = new DDImage();
  // From here on the use taken by AcquireTexture belongs to this image.
  image->mOwnsLink = true;
  image->SetLink(texture.get(), rect);
  return image;
}

void ImageLinkRegistry::Release(Image* texture) {
  std::shared_ptr<DDImage> last;  // destroyed after the lock is left
  std::lock_guard<std::mutex> lock(mLock);
  const auto use = mTextureUses.find(texture);
  // Unknown textures are ignored, and the texture stays as long as other uses remain.
  if (use == mTextureUses.end() || --use->second.count > 0) return;
  const auto entry = mTextures.find(use->second.path);
  if (entry != mTextures.end()) {
    last = std::move(entry->second);
    mTextures.erase(entry);
  }
  mTextureUses.erase(use);
}

}  // namespace Kite
