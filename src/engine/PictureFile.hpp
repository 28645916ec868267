#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/ImageLib.hpp"

namespace Kite {
struct PakFileHandle;
}

// What the picture decoders share: the file they read and the picture they fill.
namespace ImageLib {

// A picture file opened through the archives (then the disk), closed when
// this goes.
class PictureFile {
 public:
  explicit PictureFile(const std::string& name);
  ~PictureFile();
  PictureFile(const PictureFile&) = delete;
  PictureFile& operator=(const PictureFile&) = delete;

  explicit operator bool() const { return mHandle != nullptr; }
  Kite::PakFileHandle* Handle() const { return mHandle; }
  // The number of bytes read, fewer at the end of the file.
  int Read(void* buffer, int size);
  // The next byte, or -1 at the end of the file.
  int ReadByte();
  // Reads exactly size bytes; false when the file ends first.
  bool ReadAll(void* buffer, int size) { return Read(buffer, size) == size; }

 private:
  Kite::PakFileHandle* mHandle = nullptr;
};

// A picture of the size with every pixel 0, so that whatever a damaged file
// leaves undecoded is transparent black at no cost. Null, with the reason
// logged, for an empty size or one beyond kMaxPictureSide.
std::unique_ptr<Image> NewPicture(std::int64_t width, std::int64_t height, const std::string& name);

// The position of the '.' that starts the name's extension: the last '.'
// after the last '\' or '/'; npos when the last part has none.
std::size_t ExtensionStart(const std::string& name);

}  // namespace ImageLib
