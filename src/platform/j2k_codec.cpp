/*
 * Decodes JPEG 2000 pictures through OpenJPEG and hands out its entry points as untyped pointers,
 * looked up by exported name. Opening copies the caller's whole stream into memory, tells the
 * format by its first bytes and reads the header, so the sizes are known before a pixel is
 * decoded. The handle is a CodecImage that owns the bytes and the OpenJPEG objects until Close
 * deletes it. Decode then turns the samples into 32-bit words in the caller's buffer. Failures go
 * through Fail, which keeps the code for GetLastError.
 */
#include "platform/j2k_codec.hpp"

#include <openjpeg.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace platform {

namespace {

enum J2KError : int {
  kNoError = 0,
  kReadFailed,
  kUnknownFormat,
  kBadHeader,
  kBadArgument,
  kDecodeFailed,
  kUnsupportedPicture,
  kNotSupported,
};

// In the order of J2KError, because GetErrorStr indexes it by code: kBadHeader is 3 and gives
// "damaged header". A new code needs its text at the same place.
const char* const kErrorTexts[] = {
    "no error",      "the stream cannot be read",          "not a JPEG 2000 stream", "damaged header",
    "bad argument",  "damaged picture data",               "unsupported picture",    "not supported",
};

// A stream larger than this is refused before it is read whole.
constexpr std::size_t kMaxStreamBytes = std::size_t{256} << 20;
// Both the step in which the caller's stream is read and the buffer size of OpenJPEG's stream.
constexpr int kReadChunk = 64 * 1024;

// Kept per thread, so a failure on one thread does not show on another. A successful OpenCustom or
// Decode clears it; the size queries leave it as it was.
thread_local int lastError = kNoError;

// Returns the code it stores, so an int entry point fails in one statement; those that return a
// pointer drop the code with a comma and give null.
int Fail(int code) {
  lastError = code;
  return code;
}

// The whole stream in memory and a position in it, read by OpenJPEG.
struct MemoryStream {
  std::vector<std::uint8_t> bytes;
  // Stays within 0 to bytes.size(): the callbacks below keep it there, and their subtractions
  // would wrap around otherwise.
  std::size_t position = 0;
};

OPJ_SIZE_T ReadMemory(void* buffer, OPJ_SIZE_T size, void* user) {
  auto* stream = static_cast<MemoryStream*>(user);
  const std::size_t count = std::min<std::size_t>(size, stream->bytes.size() - stream->position);
  // OpenJPEG knows the end of the stream by -1, not by 0. A request that only partly fits is cut
  // short instead: 64 bytes asked with 10 left gives 10.
  if (count == 0) return static_cast<OPJ_SIZE_T>(-1);
  std::memcpy(buffer, stream->bytes.data() + stream->position, count);
  stream->position += count;
  return count;
}

OPJ_OFF_T SkipMemory(OPJ_OFF_T count, void* user) {
  auto* stream = static_cast<MemoryStream*>(user);
  const auto left = static_cast<OPJ_OFF_T>(stream->bytes.size() - stream->position);
  // Skips go both ways and stop at either end, and the distance really moved is returned: at
  // position 10 of 100 bytes, 200 moves 90 and -20 moves -10.
  const OPJ_OFF_T step = std::clamp<OPJ_OFF_T>(count, -static_cast<OPJ_OFF_T>(stream->position), left);
  stream->position = static_cast<std::size_t>(static_cast<OPJ_OFF_T>(stream->position) + step);
  return step;
}

OPJ_BOOL SeekMemory(OPJ_OFF_T offset, void* user) {
  auto* stream = static_cast<MemoryStream*>(user);
  // The end itself is a valid position; a refused offset leaves the position unchanged.
  if (offset < 0 || static_cast<std::size_t>(offset) > stream->bytes.size()) return OPJ_FALSE;
  stream->position = static_cast<std::size_t>(offset);
  return OPJ_TRUE;
}

void Quiet(const char*, void*) {}

// What a handle points to. The OpenJPEG stream keeps the address of memory, so the object must not
// move once OpenCodec has run.
struct CodecImage {
  MemoryStream memory;
  opj_codec_t* codec = nullptr;
  opj_stream_t* stream = nullptr;
  opj_image_t* image = nullptr;
  // Also runs for an image whose opening stopped part-way, so each pointer may still be null.
  ~CodecImage() {
    if (image != nullptr) opj_image_destroy(image);
    if (stream != nullptr) opj_stream_destroy(stream);
    if (codec != nullptr) opj_destroy_codec(codec);
  }
  // Sizes are differences of grid corners, since a picture need not start at 0: from 16 to 116 is
  // 100 wide. OpenCodec has made sure that image is there and not empty.
  int Width() const { return static_cast<int>(image->x1 - image->x0); }
  int Height() const { return static_cast<int>(image->y1 - image->y0); }
};

bool ReadWhole(void* user, const J2KStream* source, std::vector<std::uint8_t>& bytes) {
  if (source->seek(user, 0) != 0) return false;
  for (;;) {
    const std::size_t used = bytes.size();
    // Tested before growing, so the buffer never gets a whole chunk past the limit.
    if (used >= kMaxStreamBytes) return false;
    bytes.resize(used + kReadChunk);
    const int count = source->read(bytes.data() + used, kReadChunk, user);
    // Cuts the vector back to what came: 65536 bytes held and 1000 read leaves 66536. A negative
    // count is taken as 0, as the cast would make it huge.
    bytes.resize(used + static_cast<std::size_t>(std::max(count, 0)));
    if (count <= 0) return true;
  }
}

// The file format by its first bytes: a JP2 box file or a bare codestream.
bool DetectFormat(const std::vector<std::uint8_t>& bytes, OPJ_CODEC_FORMAT& format) {
  static constexpr std::uint8_t jp2Signature[] = {0, 0, 0, 12, 'j', 'P', ' ', ' ', 0x0D, 0x0A, 0x87, 0x0A};
  static constexpr std::uint8_t codestream[] = {0xFF, 0x4F, 0xFF, 0x51};
  // The size is tested first, so memcmp stays inside a short or empty stream, which then matches
  // neither format.
  if (bytes.size() >= sizeof jp2Signature && std::memcmp(bytes.data(), jp2Signature, sizeof jp2Signature) == 0) {
    format = OPJ_CODEC_JP2;
    return true;
  }
  if (bytes.size() >= sizeof codestream && std::memcmp(bytes.data(), codestream, sizeof codestream) == 0) {
    format = OPJ_CODEC_J2K;
    return true;
  }
  return false;
}

// Fills the image step by step; on false the caller drops it, and its destructor frees what was
// made so far.
bool OpenCodec(CodecImage& image, OPJ_CODEC_FORMAT format) {
  image.codec = opj_create_decompress(format);
  if (image.codec == nullptr) return false;
  opj_set_info_handler(image.codec, Quiet, nullptr);
  opj_set_warning_handler(image.codec, Quiet, nullptr);
  opj_set_error_handler(image.codec, Quiet, nullptr);
  opj_dparameters_t parameters;
  opj_set_default_decoder_parameters(&parameters);
  if (!opj_setup_decoder(image.codec, &parameters)) return false;
  image.stream = opj_stream_create(kReadChunk, OPJ_TRUE);
  if (image.stream == nullptr) return false;
  // The null stands for the function that would free the user data: the bytes belong to the
  // CodecImage, not to the stream.
  opj_stream_set_user_data(image.stream, &image.memory, nullptr);
  // The callbacks have no way to tell the size, so OpenJPEG is given it here.
  opj_stream_set_user_data_length(image.stream, image.memory.bytes.size());
  opj_stream_set_read_function(image.stream, ReadMemory);
  opj_stream_set_skip_function(image.stream, SkipMemory);
  opj_stream_set_seek_function(image.stream, SeekMemory);
  // Refusing an empty area or no components here lets the size queries work on any open handle
  // without checking again.
  return opj_read_header(image.stream, image.codec, &image.image) && image.image != nullptr &&
         image.image->x1 > image.image->x0 && image.image->y1 > image.image->y0 && image.image->numcomps > 0;
}

// The unique_ptr frees the image on each failing return; release then passes it to the caller, who
// must give it to Close. The source is not needed after the return, as its bytes were copied.
void* OpenCustom(void* user, const J2KStream* source) {
  if (source == nullptr) return Fail(kBadArgument), nullptr;
  auto image = std::make_unique<CodecImage>();
  if (!ReadWhole(user, source, image->memory.bytes)) return Fail(kReadFailed), nullptr;
  OPJ_CODEC_FORMAT format = OPJ_CODEC_UNKNOWN;
  if (!DetectFormat(image->memory.bytes, format)) return Fail(kUnknownFormat), nullptr;
  if (!OpenCodec(*image, format)) return Fail(kBadHeader), nullptr;
  lastError = kNoError;
  return image.release();
}

void* OpenFile(const char*) { return Fail(kNotSupported), nullptr; }

void Close(void* handle) { delete static_cast<CodecImage*>(handle); }

// Answers from the header, so the caller can size the buffer before calling Decode.
int GetInfo(void* handle, int* width, int* height, int* components) {
  if (handle == nullptr || width == nullptr || height == nullptr || components == nullptr) return Fail(kBadArgument);
  const auto* image = static_cast<CodecImage*>(handle);
  *width = image->Width();
  *height = image->Height();
  *components = static_cast<int>(image->image->numcomps);
  return kNoError;
}

int GetResolutionDimensions(void* handle, int level, int* width, int* height) {
  // A level above 30 would shift the 1 below out of the positive range of int.
  if (handle == nullptr || width == nullptr || height == nullptr || level < 0 || level > 30)
    return Fail(kBadArgument);
  const auto* image = static_cast<CodecImage*>(handle);
  // Each level halves the size, rounding up: 101 wide gives (101 + 1) / 2 = 51 at level 1 and (101
  // + 3) / 4 = 26 at level 2.
  const int scale = 1 << level;
  *width = (image->Width() + scale - 1) / scale;
  *height = (image->Height() + scale - 1) / scale;
  return kNoError;
}

// One sample of a component at a picture pixel, as 0 to 255.
std::uint32_t Sample(const opj_image_comp_t& component, int x, int y) {
  // A subsampled component has one sample for dx by dy pixels: with dx 2, pixels 6 and 7 both read
  // column 3. The minimum repeats the last column or row where the component ends before the
  // picture does.
  const int cx = std::min<int>(x / static_cast<int>(component.dx), static_cast<int>(component.w) - 1);
  const int cy = std::min<int>(y / static_cast<int>(component.dy), static_cast<int>(component.h) - 1);
  std::int64_t value = component.data[static_cast<std::size_t>(cy) * component.w + cx];
  const int precision = static_cast<int>(component.prec);
  // Signed samples lie around 0 and are moved up by half the range: at 8 bits, -128 becomes 0 and
  // 127 becomes 255.
  if (component.sgnd) value += std::int64_t{1} << (precision - 1);
  const std::int64_t maximum = (std::int64_t{1} << precision) - 1;
  // WritePixels shifts the result into a word without masking, so it must fit in a byte.
  value = std::clamp<std::int64_t>(value, 0, maximum);
  // Stretches the range to a byte: at 12 bits, 2048 gives 2048 * 255 / 4095 = 127, and at 1 bit, 1
  // gives 255.
  return static_cast<std::uint32_t>(precision == 8 ? value : value * 255 / maximum);
}

// Must pass before WritePixels: Sample divides by dx, dy and the maximum, which is 0 for a
// precision of 0, and reads data without a check.
bool UsableComponents(const opj_image_t& image) {
  if (image.numcomps == 0 || image.numcomps > 4 || image.comps == nullptr) return false;
  for (OPJ_UINT32 i = 0; i < image.numcomps; ++i) {
    const opj_image_comp_t& component = image.comps[i];
    if (component.data == nullptr || component.w == 0 || component.h == 0 || component.dx == 0 ||
        component.dy == 0 || component.prec == 0 || component.prec > 31)
      return false;
  }
  return true;
}

// Grey (and alpha) or red, green, blue (and alpha) components become words.
void WritePixels(const opj_image_t& image, int width, int height, unsigned char* buffer, int pitch) {
  const bool colour = image.numcomps >= 3;
  // With 2 or 4 components the last is alpha; otherwise each pixel is opaque. Grey uses the first
  // component for all three colours.
  const bool alpha = image.numcomps == 2 || image.numcomps == 4;
  const opj_image_comp_t* comps = image.comps;
  for (int y = 0; y < height; ++y) {
    // Rows start pitch bytes apart; padding after the last pixel is left untouched.
    auto* row = reinterpret_cast<std::uint32_t*>(buffer + static_cast<std::size_t>(y) * pitch);
    for (int x = 0; x < width; ++x) {
      const std::uint32_t r = Sample(comps[0], x, y);
      const std::uint32_t g = colour ? Sample(comps[1], x, y) : r;
      const std::uint32_t b = colour ? Sample(comps[2], x, y) : r;
      const std::uint32_t a = alpha ? Sample(comps[image.numcomps - 1], x, y) : 0xFF;
      // Red 255, green 128, blue 0 and opaque give 0xFFFF8000.
      row[x] = a << 24 | r << 16 | g << 8 | b;
    }
  }
}

// The caller provides the buffer; its address, size and pitch are only read. Pixels are written
// last, so a failing call leaves the buffer as it was.
int Decode(void* handle, unsigned char** buffer, int* size, const char* options, int* pitch) {
  if (handle == nullptr || buffer == nullptr || *buffer == nullptr || size == nullptr || pitch == nullptr ||
      options == nullptr || std::string_view(options).find("bpp=4") == std::string_view::npos)
    return Fail(kBadArgument);
  auto* image = static_cast<CodecImage*>(handle);
  const int width = image->Width();
  const int height = image->Height();
  // A picture of 100 by 50 needs a pitch of at least 400 and, at that pitch, 20000 bytes. The
  // product is taken in 64 bits so that it cannot overflow.
  if (*pitch < width * 4 || static_cast<std::int64_t>(*size) < static_cast<std::int64_t>(*pitch) * height)
    return Fail(kBadArgument);
  if (!opj_decode(image->codec, image->stream, image->image) || !opj_end_decompress(image->codec, image->stream))
    return Fail(kDecodeFailed);
  if (!UsableComponents(*image->image)) return Fail(kUnsupportedPicture);
  WritePixels(*image->image, width, height, *buffer, *pitch);
  lastError = kNoError;
  return kNoError;
}

int GetVersion() { return kJ2KCodecVersion; }

int GetLastError() { return lastError; }

const char* GetErrorStr(int code) {
  const int count = static_cast<int>(sizeof kErrorTexts / sizeof kErrorTexts[0]);
  // A code outside the table, negative ones included, gets the general text.
  return code >= 0 && code < count ? kErrorTexts[code] : "unknown error";
}

struct Entry {
  const char* name;
  void* function;
};

// The inner casts compile only while each function has the type j2k_codec.hpp declares for it; the
// outer cast alone would accept a mismatch. Callers must cast back to that same type.
const Entry kEntries[] = {
    {"_J2K_getVersion@0", reinterpret_cast<void*>(static_cast<J2KGetVersion>(&GetVersion))},
    {"_J2K_OpenCustom@8", reinterpret_cast<void*>(static_cast<J2KOpenCustom>(&OpenCustom))},
    {"_J2K_OpenFile@4", reinterpret_cast<void*>(static_cast<J2KOpenFile>(&OpenFile))},
    {"_J2K_Close@4", reinterpret_cast<void*>(static_cast<J2KClose>(&Close))},
    {"_J2K_GetInfo@16", reinterpret_cast<void*>(static_cast<J2KGetInfo>(&GetInfo))},
    {"_J2K_GetResolutionDimensions@16", reinterpret_cast<void*>(static_cast<J2KGetResolutionDimensions>(&GetResolutionDimensions))},
    {"_J2K_Decode@20", reinterpret_cast<void*>(static_cast<J2KDecode>(&Decode))},
    {"_J2K_getLastError@0", reinterpret_cast<void*>(static_cast<J2KGetLastError>(&GetLastError))},
    {"_J2K_getErrorStr@4", reinterpret_cast<void*>(static_cast<J2KGetErrorStr>(&GetErrorStr))},
};

}  // namespace

// Names match exactly, with the underscore and the "@" part. The name must not be null, since
// strcmp reads it.
void* j2k_codec_symbol(const char* name) {
  for (const Entry& entry : kEntries)
    if (std::strcmp(entry.name, name) == 0) return entry.function;
  return nullptr;
}

}  // namespace platform
