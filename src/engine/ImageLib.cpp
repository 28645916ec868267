#include "engine/ImageLib.hpp"

#include <png.h>

#include <csetjmp>
#include <cstdlib>
#include <cstdio>
#include <vector>

// jpeglib.h needs the standard types declared first.
#include <jpeglib.h>

#include "platform/replace_file.hpp"

namespace ImageLib {

namespace {

void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::string*>(png_get_io_ptr(png));
  out->append(reinterpret_cast<const char*>(data), length);
}

void NoFlush(png_structp) {}

bool Valid(const Image& image) { return image.bits != nullptr && image.width > 0 && image.height > 0; }

// One row of ARGB pixels as bytes in the order R, G, B (and A).
void RowBytes(const Image& image, int y, bool alpha, std::vector<std::uint8_t>& row) {
  row.clear();
  for (int x = 0; x < image.width; ++x) {
    const std::uint32_t pixel = image.bits[static_cast<std::size_t>(y) * image.width + x];
    row.push_back(static_cast<std::uint8_t>(pixel >> 16));
    row.push_back(static_cast<std::uint8_t>(pixel >> 8));
    row.push_back(static_cast<std::uint8_t>(pixel));
    if (alpha) row.push_back(static_cast<std::uint8_t>(pixel >> 24));
  }
}

struct JpegErrors {
  jpeg_error_mgr manager;
  std::jmp_buf failed;
};

void JpegFailed(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->failed, 1); }

}  // namespace

bool SavePng(const std::string& path, const Image& image) {
  if (!Valid(image)) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  std::string bytes;
  std::vector<std::uint8_t> row;
  if (setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &bytes, AppendBytes, NoFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
               PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < image.height; ++y) {
    RowBytes(image, y, true, row);
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return platform::replace_file(path, bytes);
}

bool SaveJpeg(const std::string& path, const Image& image, int quality) {
  if (!Valid(image)) return false;
  jpeg_compress_struct info{};
  JpegErrors errors{};
  info.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = JpegFailed;
  unsigned char* memory = nullptr;
  unsigned long size = 0;
  std::vector<std::uint8_t> row;
  if (setjmp(errors.failed) != 0) {
    jpeg_destroy_compress(&info);
    std::free(memory);
    return false;
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, &memory, &size);
  info.image_width = static_cast<JDIMENSION>(image.width);
  info.image_height = static_cast<JDIMENSION>(image.height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  for (int y = 0; y < image.height; ++y) {
    RowBytes(image, y, false, row);
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  const std::string bytes(reinterpret_cast<const char*>(memory), size);
  jpeg_destroy_compress(&info);
  std::free(memory);
  return platform::replace_file(path, bytes);
}

}  // namespace ImageLib
