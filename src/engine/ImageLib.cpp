#include "engine/ImageLib.hpp"

#include <algorithm>
#include <atomic>
#include <cctype>

#include "corva/LogChannel.hpp"
#include "engine/PakInterface.hpp"
#include "engine/PictureFile.hpp"
#include "engine/pak_file.hpp"
#include "engine/picture_decode_observer.hpp"
#include "platform/file_system.hpp"

static corva::LogChannel channel("ImageLib", corva::log_channel_error, 0);

namespace ImageLib {

thread_local std::uint32_t gAlphaFillColor = 0x00FFFFFF;

namespace {

// One word more than the pixels: room for the guard word of the image that
// takes them.
Kite::PixelWords ZeroedPixels(int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  return Kite::ZeroedPixelWords(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) + 1);
}

}  // namespace

Image::Image(int width, int height) : mWidth(width), mHeight(height), mBits(ZeroedPixels(width, height)) {}

Image::Image(int width, int height, const std::vector<std::uint32_t>& bits) : Image(width, height) {
  std::copy_n(bits.begin(), std::min(bits.size(), static_cast<std::size_t>(width) * height), mBits.get());
}

Kite::PixelWords Image::TakeBits() {
  mWidth = 0;
  mHeight = 0;
  return std::move(mBits);
}

PictureFile::PictureFile(const std::string& name) : mHandle(Kite::PakFOpen(name.c_str(), "rb")) {}

PictureFile::~PictureFile() {
  if (mHandle != nullptr) Kite::PakFClose(mHandle);
}

int PictureFile::Read(void* buffer, int size) {
  return size <= 0 ? 0 : Kite::PakFRead(buffer, 1, size, mHandle);
}

int PictureFile::ReadByte() {
  std::uint8_t byte = 0;
  return Read(&byte, 1) == 1 ? byte : -1;
}

std::unique_ptr<Image> NewPicture(std::int64_t width, std::int64_t height, const std::string& name) {
  if (width <= 0 || height <= 0) {
    channel << "Picture without pixels: " << name << std::endl;
    return nullptr;
  }
  if (width > kMaxPictureSide || height > kMaxPictureSide) {
    channel << "Picture too large: " << name << " is " << width << " x " << height << " pixels" << std::endl;
    return nullptr;
  }
  return std::make_unique<Image>(static_cast<int>(width), static_cast<int>(height));
}

std::size_t ExtensionStart(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  const std::size_t separator = name.find_last_of("\\/");
  if (dot == std::string::npos || (separator != std::string::npos && dot < separator)) return std::string::npos;
  return dot;
}

namespace {

using Reader = std::unique_ptr<Image> (*)(const std::string&);

struct Decoder {
  const char* extension;
  Reader read;
};

// Tried in this order when a name has no extension.
constexpr Decoder decoders[] = {
    {".tga", ReadTGAImage}, {".jpg", ReadJPEGImage},     {".gif", ReadGIFImage},
    {".png", ReadPNGImage}, {".j2k", ReadJPEG2000Image}, {".jp2", ReadJPEG2000Image},
};

// Where the last component of a name starts.
std::size_t NameStart(const std::string& name) {
  const std::size_t separator = name.find_last_of("\\/");
  return separator == std::string::npos ? 0 : separator + 1;
}

// The files of the folder a picture's name points into: a load tries a dozen
// names (every decoder's extension, the alpha pictures) and finds most of them
// missing, which one listing of the folder answers without opening anything.
class PictureFolder {
 public:
  explicit PictureFolder(const std::string& name)
      : mPak(Kite::GetSharedPakInterface()),
        mListing(platform::folder_listing(name.substr(0, NameStart(name)).c_str())) {}

  // Whether the disk may hold the name with some extension: one probe
  // before one for each decoder. A folder that cannot be listed may hold
  // anything.
  bool DiskMayHoldStem(const std::string& base) const {
    return mListing == nullptr || mListing->holds_stem(std::string_view(base).substr(NameStart(base)));
  }

  // Whether the archives or the disk may hold the file.
  bool MayHold(const std::string& file, bool diskMayHoldStem) const {
    if (mPak != nullptr && mPak->IsInPak(file.c_str())) return true;
    if (!diskMayHoldStem) return false;
    return mListing == nullptr || !mListing->find(std::string_view(file).substr(NameStart(file))).empty();
  }

 private:
  Kite::PakInterface* mPak;
  std::shared_ptr<const platform::FolderListing> mListing;
};

struct HeldFile {
  std::string file;
  Reader read;
};

// The files the name may stand for that the archives or the disk may hold,
// in the order a load tries them.
std::vector<HeldFile> HeldFiles(const std::string& name, const PictureFolder& folder) {
  const std::size_t dot = ExtensionStart(name);
  const std::string base = name.substr(0, dot);
  std::string extension = dot == std::string::npos ? std::string() : name.substr(dot);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const bool diskMayHoldStem = folder.DiskMayHoldStem(base);
  std::vector<HeldFile> held;
  for (const Decoder& decoder : decoders) {
    if (!extension.empty() && extension != decoder.extension) continue;
    std::string file = base + decoder.extension;
    if (folder.MayHold(file, diskMayHoldStem)) held.push_back({std::move(file), decoder.read});
  }
  return held;
}

std::atomic<PictureDecodeObserver> decodeObserver{nullptr};

std::unique_ptr<Image> DecodeByExtension(const std::string& name, const PictureFolder& folder) {
  for (const HeldFile& held : HeldFiles(name, folder)) {
    std::unique_ptr<Image> image = held.read(held.file);
    if (image == nullptr) continue;
    if (const PictureDecodeObserver observer = decodeObserver.load()) observer(held.file.c_str());
    return image;
  }
  return nullptr;
}

// "images/ball.png" → "images/_ball.png", then "images/ball_" (every decoder).
std::vector<std::string> AlphaPictureNames(const std::string& name) {
  const std::size_t insertAt = NameStart(name);
  return {name.substr(0, insertAt) + "_" + name.substr(insertAt), name.substr(0, ExtensionStart(name)) + "_"};
}

std::unique_ptr<Image> LoadAlphaPicture(const std::string& name, const PictureFolder& folder) {
  for (const std::string& alphaName : AlphaPictureNames(name))
    if (std::unique_ptr<Image> alpha = DecodeByExtension(alphaName, folder)) return alpha;
  return nullptr;
}

}  // namespace

void SetPictureDecodeObserver(PictureDecodeObserver observer) { decodeObserver.store(observer); }

std::vector<std::string> PictureFilesOfName(const std::string& name, bool lookForAlpha) {
  const PictureFolder folder(name);
  std::vector<std::string> names{name};
  if (lookForAlpha) {
    const std::vector<std::string> alphaNames = AlphaPictureNames(name);
    names.insert(names.end(), alphaNames.begin(), alphaNames.end());
  }
  std::vector<std::string> files;
  for (const std::string& each : names)
    for (HeldFile& held : HeldFiles(each, folder)) files.push_back(std::move(held.file));
  return files;
}

std::unique_ptr<Image> LoadImageByName(const std::string& name, bool lookForAlpha) {
  const PictureFolder folder(name);
  std::unique_ptr<Image> colour = DecodeByExtension(name, folder);
  if (!lookForAlpha) return colour;
  std::unique_ptr<Image> alpha = LoadAlphaPicture(name, folder);
  if (alpha == nullptr) return colour;
  const std::size_t count = static_cast<std::size_t>(alpha->GetWidth()) * alpha->GetHeight();
  if (colour == nullptr) {
    const std::uint32_t fill = gAlphaFillColor;
    std::uint32_t* bits = alpha->GetBits();
    for (std::size_t i = 0; i < count; ++i) bits[i] = (bits[i] << 24) | fill;
    return alpha;
  }
  if (colour->GetWidth() == alpha->GetWidth() && colour->GetHeight() == alpha->GetHeight()) {
    std::uint32_t* bits = colour->GetBits();
    const std::uint32_t* alphaBits = alpha->GetBits();
    for (std::size_t i = 0; i < count; ++i) bits[i] = (alphaBits[i] << 24) | (bits[i] & 0x00FFFFFF);
  }
  return colour;
}

}  // namespace ImageLib
