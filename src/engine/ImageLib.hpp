#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/PixelWords.hpp"

// Picture files: the decoders the engine loads its images with, the loader
// that picks one by extension and merges a separate alpha picture, and the
// PNG and JPEG writers of screenshots and image dumps.
namespace ImageLib {

// A decoded picture: width × height 0xAARRGGBB words, rows from the top,
// no padding. Decoders without alpha store 0xFF in the top byte.
class Image {
 public:
  Image() = default;
  // Every pixel 0. The memory comes zeroed from the system and is not written
  // here: what a decoder never reaches costs nothing until it is used.
  Image(int width, int height);
  Image(int width, int height, const std::vector<std::uint32_t>& bits);

  int GetWidth() const { return mWidth; }
  int GetHeight() const { return mHeight; }
  std::uint32_t* GetBits() { return mBits.get(); }
  const std::uint32_t* GetBits() const { return mBits.get(); }
  // The pixels taken out, with room for one more word after the last (an
  // in-memory image keeps its guard word there); the picture is left empty.
  Kite::PixelWords TakeBits();

 private:
  int mWidth = 0;
  int mHeight = 0;
  Kite::PixelWords mBits;
};

// The largest picture any decoder accepts: what the game can show, 8192
// pixels on a side. Larger ones are refused with a logged reason.
constexpr int kMaxPictureSide = 8192;

// The colour of an image that exists only as an alpha picture. The resource
// layer sets it around one load; each loading thread has its own.
extern thread_local std::uint32_t gAlphaFillColor;

// Decodes the picture by name (a missing extension tries every decoder) and,
// when lookForAlpha is set, merges the alpha picture "_name" or "name_".
// Null when nothing could be read.
std::unique_ptr<Image> LoadImageByName(const std::string& name, bool lookForAlpha);
// The files such a load may read, in the order it tries them: those the
// archives or the disk may hold. Nothing is opened or decoded.
std::vector<std::string> PictureFilesOfName(const std::string& name, bool lookForAlpha);

// The decoders: the full file name (read through the archives first) → the
// picture, or null for a missing, unsupported, damaged or oversized file.
std::unique_ptr<Image> ReadPNGImage(const std::string& name);
std::unique_ptr<Image> ReadJPEGImage(const std::string& name);
std::unique_ptr<Image> ReadGIFImage(const std::string& name);
std::unique_ptr<Image> ReadTGAImage(const std::string& name);
std::unique_ptr<Image> ReadJPEG2000Image(const std::string& name);

// The writers: false when the file cannot be written. Alpha is kept in PNG
// files and dropped from JPEG files (quality 0 to 100).
bool WritePNGImage(const std::string& name, const Image& image);
bool WriteJPEGImage(const std::string& name, const Image& image, int quality);

// The JPEG 2000 codec library: loaded when the application starts, freed when
// it ends or when it proves unusable. Load answers whether it is there; Free
// whether one was freed. Without it no JPEG 2000 picture loads.
bool LoadJPEG2000Codec();
bool FreeJPEG2000Codec();

}  // namespace ImageLib
