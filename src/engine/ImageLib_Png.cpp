/*
 * Reads PNG files into 32-bit images and writes such images as PNG, both through libpng. A libpng
 * error does not return but jumps back to the setjmp in Decode or Encode, which then reports
 * false. What must be freed therefore sits in a PngRead or PngWrite owned by the public function,
 * whose destructor cleans up on every return. Reading pulls bytes straight from the picture file,
 * while writing collects the whole PNG in memory before the target file is replaced.
 */
#include <png.h>

#include <climits>
#include <csetjmp>
#include <vector>

#include "engine/ImageLib.hpp"
#include "engine/PictureFile.hpp"
#include "platform/replace_file.hpp"

namespace ImageLib {

namespace {

// libpng's own limits for what a file may ask it to allocate.
constexpr png_alloc_size_t kMaxChunkBytes = 8 * 1024 * 1024;

// Everything a read makes, kept outside the frame that libpng jumps back to.
struct PngRead {
  explicit PngRead(const std::string& name) : name(name), file(name) {}
  // Also covers a read that stopped early: without a png structure there is nothing to destroy,
  // and the info structure may still be null.
  ~PngRead() {
    if (png != nullptr) png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
  }
  // A reference, so the caller's string must outlive the read.
  const std::string& name;
  PictureFile file;
  png_structp png = nullptr;
  png_infop info = nullptr;
  std::unique_ptr<Image> image;
  std::vector<png_bytep> rows;
};

// A short read counts as an error. png_error never returns, so libpng does not go on with a
// half-filled buffer.
void ReadFromFile(png_structp png, png_bytep data, png_size_t length) {
  auto* file = static_cast<PictureFile*>(png_get_io_ptr(png));
  if (length > INT_MAX || file->Read(data, static_cast<int>(length)) != static_cast<int>(length))
    png_error(png, "Read Error");
}

// Every picture comes out as 8-bit blue, green, red, alpha: palettes and
// low-bit greys expanded, 16-bit samples stripped, transparency chunks made
// alpha, 0xFF alpha where the file has none, interlaced passes merged.
void DecodeRows(PngRead& read) {
  png_structp png = read.png;
  png_read_info(png, read.info);
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  int bitDepth = 0;
  int colourType = 0;
  png_get_IHDR(png, read.info, &width, &height, &bitDepth, &colourType, nullptr, nullptr, nullptr);
  read.image = NewPicture(width, height, read.name);
  if (read.image == nullptr) png_error(png, "Picture size refused");
  // The conversions must be requested after png_read_info and before png_read_update_info, which
  // works out the row size they lead to.
  png_set_strip_16(png);
  png_set_expand(png);
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_gray_to_rgb(png);
  png_set_bgr(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, read.info);
  // The row pointers below lie width * 4 bytes apart, so longer rows would run into the next row
  // and past the end of the image.
  if (png_get_rowbytes(png, read.info) != static_cast<png_size_t>(width) * 4) png_error(png, "Unexpected row size");
  // png_read_image takes all row pointers at once because the passes of an interlaced file each
  // revisit the rows.
  read.rows.resize(height);
  for (png_uint_32 y = 0; y < height; ++y)
    read.rows[y] = reinterpret_cast<png_bytep>(read.image->GetBits() + static_cast<std::size_t>(y) * width);
  png_read_image(png, read.rows.data());
  png_read_end(png, nullptr);
}

// This frame must stay active while DecodeRows runs, since it is where a libpng error lands.
bool Decode(PngRead& read) {
  if (setjmp(png_jmpbuf(read.png)) != 0) return false;
  DecodeRows(read);
  return true;
}

void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::string*>(png_get_io_ptr(png));
  out->append(reinterpret_cast<const char*>(data), length);
}

// Passed explicitly because libpng would otherwise use its default flush, which treats the io
// pointer as a FILE.
void NoFlush(png_structp) {}

struct PngWrite {
  ~PngWrite() {
    if (png != nullptr) png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
  }
  png_structp png = nullptr;
  png_infop info = nullptr;
  std::string bytes;
};

void EncodeRows(PngWrite& write, const Image& image) {
  png_structp png = write.png;
  png_set_write_fn(png, &write.bytes, AppendBytes, NoFlush);
  png_color_8 significant{8, 8, 8, 8, 8};
  png_set_sBIT(png, write.info, &significant);
  png_set_IHDR(png, write.info, static_cast<png_uint_32>(image.GetWidth()), static_cast<png_uint_32>(image.GetHeight()),
               8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, write.info);
  // The words are blue, green, red, alpha in memory; libpng swaps them to RGBA.
  png_set_bgr(png);
  // One pass over the rows is enough, as the header declares no interlacing.
  for (int y = 0; y < image.GetHeight(); ++y) {
    const std::uint32_t* row = image.GetBits() + static_cast<std::size_t>(y) * image.GetWidth();
    png_write_row(png, reinterpret_cast<png_const_bytep>(row));
  }
  png_write_end(png, write.info);
}

bool Encode(PngWrite& write, const Image& image) {
  if (setjmp(png_jmpbuf(write.png)) != 0) return false;
  EncodeRows(write, image);
  return true;
}

}  // namespace

std::unique_ptr<Image> ReadPNGImage(const std::string& name) {
  PngRead read(name);
  if (!read.file) return nullptr;
  read.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (read.png == nullptr) return nullptr;
  read.info = png_create_info_struct(read.png);
  if (read.info == nullptr) return nullptr;
  // Set before any data is read, so an oversized picture is refused at its header.
  png_set_user_limits(read.png, kMaxPictureSide, kMaxPictureSide);
  png_set_chunk_malloc_max(read.png, kMaxChunkBytes);
  png_set_read_fn(read.png, &read.file, ReadFromFile);
  if (!Decode(read)) return nullptr;
  // The move takes the image out of the read, whose destructor would otherwise delete it.
  return std::move(read.image);
}

bool WritePNGImage(const std::string& name, const Image& image) {
  // A negative side would turn into a huge unsigned one in the header.
  if (image.GetWidth() <= 0 || image.GetHeight() <= 0) return false;
  PngWrite write;
  write.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (write.png == nullptr) return false;
  write.info = png_create_info_struct(write.png);
  if (write.info == nullptr || !Encode(write, image)) return false;
  // Reached only with a complete encoding, so a failed one leaves an existing file untouched.
  return platform::replace_file(name, write.bytes);
}

}  // namespace ImageLib
