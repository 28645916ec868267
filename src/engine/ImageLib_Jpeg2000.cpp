/*
 * Decodes JPEG 2000 pictures with a codec library that is loaded at run time. LoadJPEG2000Codec
 * has to succeed before ReadJPEG2000Image can return a picture. The first read after a load looks
 * up the entry points, and later reads reuse them. A read copies the entry table, opens the
 * picture file as a codec stream, decodes into a new image and sets its alpha. Loading, freeing
 * and lookup share one lock, which is not held during decoding.
 */
#include <mutex>

#include "engine/ImageLib.hpp"
#include "engine/PictureFile.hpp"
#include "engine/pak_file.hpp"
#include "platform/j2k_codec.hpp"
#include "platform/builtin_module.hpp"

namespace ImageLib {

namespace {

constexpr const char* kCodecLibrary = "j2k-codec.dll";
constexpr const char* kDecodeOptions = "bpp=4,rl=0";

struct CodecEntries {
  platform::J2KGetVersion getVersion = nullptr;
  platform::J2KOpenCustom openCustom = nullptr;
  platform::J2KOpenFile openFile = nullptr;
  platform::J2KClose close = nullptr;
  platform::J2KGetInfo getInfo = nullptr;
  platform::J2KGetResolutionDimensions getResolutionDimensions = nullptr;
  platform::J2KDecode decode = nullptr;
  platform::J2KGetLastError getLastError = nullptr;
  platform::J2KGetErrorStr getErrorStr = nullptr;
};

// The codec library and its entry points, looked up at the first read after
// it was loaded. The lock keeps two loading threads from looking up at once.
std::mutex codecLock;
platform::ModuleHandle codecLibrary = nullptr;
// Set by each fresh load and cleared by the first read, so that a library loaded again after a
// free is looked up anew.
bool firstUse = true;
CodecEntries entries;

// The function type is deduced from the field passed in, so the cast matches that field's
// signature.
template <class Function>
bool LookUp(const char* name, Function& function) {
  function = reinterpret_cast<Function>(platform::GetProcAddress(codecLibrary, name));
  return function != nullptr;
}

// The names carry the 32-bit stdcall suffix, which is the byte size of the arguments: decode takes
// five of four bytes, hence @20. The chain stops at the first missing name.
bool LookUpEntries() {
  return LookUp("_J2K_getVersion@0", entries.getVersion) && LookUp("_J2K_OpenCustom@8", entries.openCustom) &&
         LookUp("_J2K_OpenFile@4", entries.openFile) && LookUp("_J2K_Close@4", entries.close) &&
         LookUp("_J2K_GetInfo@16", entries.getInfo) &&
         LookUp("_J2K_GetResolutionDimensions@16", entries.getResolutionDimensions) &&
         LookUp("_J2K_Decode@20", entries.decode) && LookUp("_J2K_getLastError@0", entries.getLastError) &&
         LookUp("_J2K_getErrorStr@4", entries.getErrorStr);
}

// The caller must hold codecLock. Clearing the handle makes later reads stop at the null test.
void FreeCodecLocked() {
  platform::FreeLibrary(codecLibrary);
  codecLibrary = nullptr;
}

// The codec's entry points, or false when there is no usable codec: a
// library without every entry point or older than the interface is freed.
bool UsableCodec(CodecEntries& usable) {
  std::lock_guard<std::mutex> lock(codecLock);
  if (codecLibrary == nullptr) return false;
  if (firstUse) {
    firstUse = false;
    // The version is asked only after the lookup succeeded, since getVersion may be null
    // otherwise.
    if (!LookUpEntries() || entries.getVersion() < platform::kJ2KCodecVersion) {
      FreeCodecLocked();
      return false;
    }
  }
  usable = entries;
  return true;
}

int SeekFile(void* file, long offset) {
  return Kite::PakFSeek(static_cast<Kite::PakFileHandle*>(file), static_cast<std::int32_t>(offset), 0);
}

int ReadFile(void* buffer, int size, void* file) {
  return Kite::PakFRead(buffer, 1, size, static_cast<Kite::PakFileHandle*>(file));
}

// The reader closes the file itself.
void KeepFileOpen(void*) {}

const platform::J2KStream fileStream{SeekFile, ReadFile, KeepFileOpen};

// Returns null on failure and leaves the handle open, as closing it is the caller's job.
std::unique_ptr<Image> Decode(const CodecEntries& codec, void* handle, const std::string& name) {
  int width = 0;
  int height = 0;
  int components = 0;
  if (codec.getInfo(handle, &width, &height, &components) != 0) return nullptr;
  // Replaces the size from getInfo, so the image and the buffer size below follow this call.
  codec.getResolutionDimensions(handle, 0, &width, &height);
  std::unique_ptr<Image> image = NewPicture(width, height, name);
  if (image == nullptr) return nullptr;
  auto* buffer = reinterpret_cast<unsigned char*>(image->GetBits());
  // Four bytes per pixel: 640 by 480 gives a pitch of 2560 and a size of 1228800.
  int size = width * height * 4;
  int pitch = width * 4;
  if (codec.decode(handle, &buffer, &size, kDecodeOptions, &pitch) != 0) return nullptr;
  return image;
}

}  // namespace

// Loads are not counted: a second call returns true without loading again, and one free undoes
// them both. Success does not yet mean that the entry points were found.
bool LoadJPEG2000Codec() {
  std::lock_guard<std::mutex> lock(codecLock);
  if (codecLibrary == nullptr) {
    codecLibrary = platform::LoadLibraryA(kCodecLibrary);
    firstUse = true;
  }
  return codecLibrary != nullptr;
}

bool FreeJPEG2000Codec() {
  std::lock_guard<std::mutex> lock(codecLock);
  if (codecLibrary == nullptr) return false;
  FreeCodecLocked();
  return true;
}

std::unique_ptr<Image> ReadJPEG2000Image(const std::string& name) {
  CodecEntries codec;
  if (!UsableCodec(codec)) return nullptr;
  PictureFile file(name);
  if (!file) return nullptr;
  void* handle = codec.openCustom(file.Handle(), &fileStream);
  if (handle == nullptr) {
    codec.getErrorStr(codec.getLastError());
    return nullptr;
  }
  std::unique_ptr<Image> image = Decode(codec, handle, name);
  // Closed before the null test, so a failed decode closes it too, and while the file it reads
  // from is still open.
  codec.close(handle);
  if (image == nullptr) return nullptr;
  // Pictures from this codec are always opaque.
  std::uint32_t* bits = image->GetBits();
  const std::size_t count = static_cast<std::size_t>(image->GetWidth()) * image->GetHeight();
  for (std::size_t i = 0; i < count; ++i) bits[i] |= 0xFF000000u;
  return image;
}

}  // namespace ImageLib
