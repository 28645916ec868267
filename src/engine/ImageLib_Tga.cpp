#include "corva/LogChannel.hpp"
#include "engine/ImageLib.hpp"
#include "engine/PictureFile.hpp"

static corva::LogChannel channel("ImageLib.TGA", corva::log_channel_error, 0);

namespace ImageLib {

namespace {

constexpr int kHeaderBytes = 18;
constexpr int kUncompressedTrueColour = 2;

int Word(const std::uint8_t* bytes) { return bytes[0] | bytes[1] << 8; }

}  // namespace

// Uncompressed 32-bit pictures only: rows bottom first, each pixel blue,
// green, red, alpha, which is the ARGB word in memory. Rows missing from a
// short file stay transparent black.
std::unique_ptr<Image> ReadTGAImage(const std::string& name) {
  PictureFile file(name);
  if (!file) return nullptr;
  std::uint8_t header[kHeaderBytes];
  if (!file.ReadAll(header, kHeaderBytes)) return nullptr;
  const int idLength = header[0];
  const int imageType = header[2];
  const int pixelDepth = header[16];
  if (pixelDepth != 32) return nullptr;
  if (imageType != kUncompressedTrueColour) {
    channel << "Unsupported TGA picture: " << name << " has image type " << imageType << std::endl;
    return nullptr;
  }
  std::uint8_t id[255];
  if (!file.ReadAll(id, idLength)) return nullptr;
  std::unique_ptr<Image> image = NewPicture(Word(header + 12), Word(header + 14), name);
  if (image == nullptr) return nullptr;
  const int width = image->GetWidth();
  const int rowBytes = width * 4;
  for (int i = 0; i < image->GetHeight(); ++i) {
    std::uint32_t* row = image->GetBits() + static_cast<std::size_t>(image->GetHeight() - 1 - i) * width;
    if (!file.ReadAll(row, rowBytes)) break;
  }
  return image;
}

}  // namespace ImageLib
