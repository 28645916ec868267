#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <vector>

// jpeglib.h needs the standard types declared first.
#include <jpeglib.h>
#include <jerror.h>

#include "engine/ImageLib.hpp"
#include "engine/PictureFile.hpp"
#include "engine/pak_file.hpp"
#include "platform/replace_file.hpp"

namespace ImageLib {

// Installs a libjpeg source that reads the open file through the archives.
void jpeg_pak_src(j_decompress_ptr info, Kite::PakFileHandle* file);

namespace {

constexpr std::size_t kSourceBufferBytes = 4096;

struct JpegErrors {
  jpeg_error_mgr manager;
  std::jmp_buf failed;
};

// libjpeg's own message output, then back to the recovery point.
void JpegFailed(j_common_ptr info) {
  info->err->output_message(info);
  std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->failed, 1);
}

// libjpeg's stdio source, reading through the archives.
struct PakSource {
  jpeg_source_mgr pub;
  Kite::PakFileHandle* file;
  JOCTET* buffer;
  boolean startOfFile;
  boolean ended;  // the file ended before the picture did
};

void InitSource(j_decompress_ptr info) {
  auto* source = reinterpret_cast<PakSource*>(info->src);
  source->startOfFile = TRUE;
  source->ended = FALSE;
}

bool SourceEnded(j_decompress_ptr info) { return reinterpret_cast<PakSource*>(info->src)->ended != FALSE; }

boolean FillInputBuffer(j_decompress_ptr info) {
  auto* source = reinterpret_cast<PakSource*>(info->src);
  int count = Kite::PakFRead(source->buffer, 1, static_cast<int>(kSourceBufferBytes), source->file);
  if (count <= 0) {
    if (source->startOfFile) ERREXIT(info, JERR_INPUT_EMPTY);
    WARNMS(info, JWRN_JPEG_EOF);
    source->ended = TRUE;
    // An early end reads as the end-of-image code.
    source->buffer[0] = 0xFF;
    source->buffer[1] = JPEG_EOI;
    count = 2;
  }
  source->pub.next_input_byte = source->buffer;
  source->pub.bytes_in_buffer = static_cast<std::size_t>(count);
  source->startOfFile = FALSE;
  return TRUE;
}

void SkipInputData(j_decompress_ptr info, long count) {
  if (count <= 0) return;
  jpeg_source_mgr* source = info->src;
  while (count > static_cast<long>(source->bytes_in_buffer)) {
    count -= static_cast<long>(source->bytes_in_buffer);
    FillInputBuffer(info);
  }
  source->next_input_byte += count;
  source->bytes_in_buffer -= static_cast<std::size_t>(count);
}

void TermSource(j_decompress_ptr) {}

// Everything a read makes, kept outside the frame libjpeg jumps back to.
struct JpegRead {
  explicit JpegRead(const std::string& name) : name(name), file(name) {}
  ~JpegRead() { jpeg_destroy_decompress(&info); }
  const std::string& name;
  PictureFile file;
  jpeg_decompress_struct info{};
  JpegErrors errors{};
  std::unique_ptr<Image> image;
};

// Grey bytes become opaque words.
void ConvertGreyRow(const JSAMPLE* samples, std::uint32_t* out, int width) {
  for (int x = 0; x < width; ++x) {
    const std::uint32_t g = samples[x];
    out[x] = 0xFF000000u | g << 16 | g << 8 | g;
  }
}

// After the file ends, libjpeg goes on making every remaining row out of
// blocks without data, which a short file declaring a large picture turns
// into seconds of work. Those blocks are flat, so the rows they make are all
// alike: a picture read in one pass is decoded up to a band of rows past the
// data (the block being read when the data ended sits at most one band ahead
// of the output, and upsampling blends each band with its neighbours), and
// the last row decoded is copied into the rest, as libjpeg would make them.
class EarlyEnd {
 public:
  explicit EarlyEnd(j_decompress_ptr info)
      : mInfo(info), mBand(static_cast<JDIMENSION>(info->max_v_samp_factor) * DCTSIZE),
        mSinglePass(!jpeg_has_multiple_scans(info)) {}

  bool Reached() {
    if (!mSinglePass || !SourceEnded(mInfo)) return false;
    if (mStopAt == 0) mStopAt = (mInfo->output_scanline / mBand + 3) * mBand;
    return mInfo->output_scanline >= mStopAt;
  }

 private:
  j_decompress_ptr mInfo;
  JDIMENSION mBand;
  bool mSinglePass;
  JDIMENSION mStopAt = 0;
};

// Rows from `first` on become copies of the row above it.
void RepeatRowDown(Image& image, JDIMENSION first) {
  const std::size_t width = static_cast<std::size_t>(image.GetWidth());
  const std::uint32_t* last = image.GetBits() + (first - 1) * width;
  for (std::size_t y = first; y < static_cast<std::size_t>(image.GetHeight()); ++y)
    std::copy(last, last + width, image.GetBits() + y * width);
}

// Colour pictures come out of libjpeg as blue, green, red and 0xFF bytes,
// which are the words themselves; grey ones go through a row of samples.
void DecodeRows(JpegRead& read) {
  j_decompress_ptr info = &read.info;
  jpeg_read_header(info, TRUE);
  if (info->out_color_space == JCS_RGB) info->out_color_space = JCS_EXT_BGRA;
  jpeg_calc_output_dimensions(info);
  const bool grey = info->out_color_space == JCS_GRAYSCALE;
  if (!grey && info->out_color_space != JCS_EXT_BGRA) {
    // Four-component (CMYK) pictures have no conversion here.
    ERREXIT(info, JERR_CONVERSION_NOTIMPL);
  }
  read.image = NewPicture(info->output_width, info->output_height, read.name);
  if (read.image == nullptr) ERREXIT(info, JERR_IMAGE_TOO_BIG);
  jpeg_start_decompress(info);
  const int width = static_cast<int>(info->output_width);
  JSAMPARRAY samples = (*info->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(info), JPOOL_IMAGE,
                                                  info->output_width, 1);
  EarlyEnd earlyEnd(info);
  while (info->output_scanline < info->output_height) {
    if (earlyEnd.Reached()) {
      RepeatRowDown(*read.image, info->output_scanline);
      return;
    }
    std::uint32_t* out = read.image->GetBits() + static_cast<std::size_t>(info->output_scanline) * width;
    JSAMPROW row = grey ? samples[0] : reinterpret_cast<JSAMPROW>(out);
    if (jpeg_read_scanlines(info, &row, 1) != 1) break;
    if (grey) ConvertGreyRow(samples[0], out, width);
  }
  jpeg_finish_decompress(info);
}

bool Decode(JpegRead& read) {
  if (setjmp(read.errors.failed) != 0) return false;
  jpeg_create_decompress(&read.info);
  jpeg_pak_src(&read.info, read.file.Handle());
  DecodeRows(read);
  return true;
}

struct JpegWrite {
  ~JpegWrite() {
    jpeg_destroy_compress(&info);
    std::free(memory);
  }
  jpeg_compress_struct info{};
  JpegErrors errors{};
  unsigned char* memory = nullptr;
  unsigned long size = 0;
  std::vector<JSAMPLE> row;
};

void EncodeRows(JpegWrite& write, const Image& image, int quality) {
  j_compress_ptr info = &write.info;
  jpeg_mem_dest(info, &write.memory, &write.size);
  info->image_width = static_cast<JDIMENSION>(image.GetWidth());
  info->image_height = static_cast<JDIMENSION>(image.GetHeight());
  info->input_components = 3;
  info->in_color_space = JCS_RGB;
  jpeg_set_defaults(info);
  info->optimize_coding = TRUE;
  jpeg_set_quality(info, quality, TRUE);
  jpeg_start_compress(info, TRUE);
  write.row.resize(static_cast<std::size_t>(image.GetWidth()) * 3);
  for (int y = 0; y < image.GetHeight(); ++y) {
    const std::uint32_t* pixels = image.GetBits() + static_cast<std::size_t>(y) * image.GetWidth();
    for (int x = 0; x < image.GetWidth(); ++x) {
      write.row[x * 3] = static_cast<JSAMPLE>(pixels[x] >> 16);
      write.row[x * 3 + 1] = static_cast<JSAMPLE>(pixels[x] >> 8);
      write.row[x * 3 + 2] = static_cast<JSAMPLE>(pixels[x]);
    }
    JSAMPROW rows[1] = {write.row.data()};
    jpeg_write_scanlines(info, rows, 1);
  }
  jpeg_finish_compress(info);
}

bool Encode(JpegWrite& write, const Image& image, int quality) {
  if (setjmp(write.errors.failed) != 0) return false;
  jpeg_create_compress(&write.info);
  EncodeRows(write, image, quality);
  return true;
}

}  // namespace

void jpeg_pak_src(j_decompress_ptr info, Kite::PakFileHandle* file) {
  if (info->src == nullptr) {
    auto* source = static_cast<PakSource*>(
        (*info->mem->alloc_small)(reinterpret_cast<j_common_ptr>(info), JPOOL_PERMANENT, sizeof(PakSource)));
    source->buffer = static_cast<JOCTET*>(
        (*info->mem->alloc_small)(reinterpret_cast<j_common_ptr>(info), JPOOL_PERMANENT, kSourceBufferBytes));
    info->src = &source->pub;
  }
  auto* source = reinterpret_cast<PakSource*>(info->src);
  source->pub.init_source = InitSource;
  source->pub.fill_input_buffer = FillInputBuffer;
  source->pub.skip_input_data = SkipInputData;
  source->pub.resync_to_restart = jpeg_resync_to_restart;
  source->pub.term_source = TermSource;
  source->pub.bytes_in_buffer = 0;
  source->pub.next_input_byte = nullptr;
  source->file = file;
}

std::unique_ptr<Image> ReadJPEGImage(const std::string& name) {
  JpegRead read(name);
  if (!read.file) return nullptr;
  read.info.err = jpeg_std_error(&read.errors.manager);
  read.errors.manager.error_exit = JpegFailed;
  if (!Decode(read)) return nullptr;
  return std::move(read.image);
}

bool WriteJPEGImage(const std::string& name, const Image& image, int quality) {
  if (image.GetWidth() <= 0 || image.GetHeight() <= 0) return false;
  JpegWrite write;
  write.info.err = jpeg_std_error(&write.errors.manager);
  write.errors.manager.error_exit = JpegFailed;
  if (!Encode(write, image, quality)) return false;
  return platform::replace_file(name, std::string(reinterpret_cast<const char*>(write.memory), write.size));
}

}  // namespace ImageLib
