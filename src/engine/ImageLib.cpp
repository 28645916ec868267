#include "engine/ImageLib.hpp"

#include <algorithm>
#include <cctype>

#include "corva/LogChannel.hpp"
#include "engine/PictureFile.hpp"
#include "engine/pak_file.hpp"

static corva::LogChannel channel("ImageLib", corva::log_channel_error, 0);

namespace ImageLib {

thread_local std::uint32_t gAlphaFillColor = 0x00FFFFFF;

Image::Image(int width, int height, std::vector<std::uint32_t> bits)
    : mWidth(width), mHeight(height), mBits(std::move(bits)) {}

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
  if (width > kMaxPictureSide || height > kMaxPictureSide ||
      static_cast<std::uint64_t>(width * height) > kMaxPicturePixels) {
    channel << "Picture too large: " << name << " is " << width << " x " << height << " pixels" << std::endl;
    return nullptr;
  }
  const auto w = static_cast<int>(width);
  const auto h = static_cast<int>(height);
  return std::make_unique<Image>(w, h, std::vector<std::uint32_t>(static_cast<std::size_t>(w) * h, 0u));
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

std::unique_ptr<Image> DecodeByExtension(const std::string& name) {
  const std::size_t dot = ExtensionStart(name);
  const std::string base = name.substr(0, dot);
  std::string extension = dot == std::string::npos ? std::string() : name.substr(dot);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const Decoder& decoder : decoders) {
    if (!extension.empty() && extension != decoder.extension) continue;
    if (std::unique_ptr<Image> image = decoder.read(base + decoder.extension)) return image;
  }
  return nullptr;
}

// "images/ball.png" → "images/_ball.png", then "images/ball_" (every decoder).
std::unique_ptr<Image> LoadAlphaPicture(const std::string& name) {
  const std::size_t separator = name.find_last_of("\\/");
  const std::size_t insertAt = separator == std::string::npos ? 0 : separator + 1;
  const std::string leading = name.substr(0, insertAt) + "_" + name.substr(insertAt);
  if (std::unique_ptr<Image> alpha = DecodeByExtension(leading)) return alpha;
  return DecodeByExtension(name.substr(0, ExtensionStart(name)) + "_");
}

}  // namespace

std::unique_ptr<Image> LoadImageByName(const std::string& name, bool lookForAlpha) {
  std::unique_ptr<Image> colour = DecodeByExtension(name);
  if (!lookForAlpha) return colour;
  std::unique_ptr<Image> alpha = LoadAlphaPicture(name);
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
