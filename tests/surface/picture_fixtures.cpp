/*
 * Builds picture files in memory as byte strings from ARGB pixels, for use as test input. PNG and
 * JPEG go through libpng and libjpeg, JPEG 2000 through OpenJPEG and a temporary file, while TGA
 * and GIF are put together byte by byte. Gradient supplies a picture to encode, and
 * JpegDecodedByLibjpeg gives the pixels a JPEG really holds, since its compression is lossy. For
 * GIF, GifBytes writes the headers and colour tables, GifImageData turns indices into LZW codes,
 * and CodeWriter packs those into sub-blocks.
 */
#include "surface/picture_fixtures.hpp"

#include <openjpeg.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <stdexcept>

// jpeglib.h needs the standard types declared first.
#include <jpeglib.h>

#include "support/TempFolder.hpp"

namespace picture_fixtures {

namespace {

// The cast drops everything above the low eight bits, so shifts of 24, 16, 8 and 0 pick alpha,
// red, green and blue without a mask.
std::uint8_t Channel(std::uint32_t argb, int shift) { return static_cast<std::uint8_t>(argb >> shift); }

// libpng calls this many times with pieces of the file; the io pointer is the string handed to
// png_set_write_fn.
void AppendPng(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

// The string has nothing to flush, but the function must be given: for a null one libpng falls
// back to its own, which takes the io pointer for a FILE.
void NoFlush(png_structp) {}

}  // namespace

Pixels Gradient(int width, int height) {
  Pixels pixels{width, height, {}};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Alpha stays between 128 and 255, so no pixel is fully transparent and its colour always
      // counts. At x = 10, y = 20 it is 255 - (130 & 127) = 253.
      const std::uint32_t a = 255 - ((x * 7 + y * 3) & 0x7F);
      // The maximum avoids a division by zero for a picture one pixel wide, whose red is then 0.
      const std::uint32_t r = (x * 255) / std::max(width - 1, 1);
      const std::uint32_t g = (y * 255) / std::max(height - 1, 1);
      const std::uint32_t b = (x * 16 + y * 32) & 0xFF;
      pixels.argb.push_back(a << 24 | r << 16 | g << 8 | b);
    }
  return pixels;
}

std::string PngBytes(const Pixels& pixels, PngKind kind) {
  std::string bytes;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports errors by jumping back here with a nonzero value, so this has to stand before
  // the writing calls that may fail.
  if (setjmp(png_jmpbuf(png)) != 0) throw std::runtime_error("libpng failed writing a fixture");
  png_set_write_fn(png, &bytes, AppendPng, NoFlush);
  const bool sixteen = kind == PngKind::rgba16;
  int colourType = PNG_COLOR_TYPE_RGB_ALPHA;
  if (kind == PngKind::rgb) colourType = PNG_COLOR_TYPE_RGB;
  if (kind == PngKind::grey) colourType = PNG_COLOR_TYPE_GRAY;
  if (kind == PngKind::palette_with_transparency) colourType = PNG_COLOR_TYPE_PALETTE;
  const int interlace = kind == PngKind::rgba_interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE;
  png_set_IHDR(png, info, pixels.width, pixels.height, sixteen ? 16 : 8, colourType, interlace,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);

  std::map<std::uint32_t, int> paletteIndex;
  std::vector<png_color> palette;
  std::vector<png_byte> alphas;
  if (kind == PngKind::palette_with_transparency) {
    // A colour gets its index when first met, which is the palette's size at that moment. Colours
    // and alphas grow together, so entry i of the transparency chunk belongs to entry i of the
    // palette. Indices are one byte, so the picture may have at most 256 different ARGB values.
    for (std::uint32_t argb : pixels.argb)
      if (paletteIndex.emplace(argb, static_cast<int>(palette.size())).second) {
        palette.push_back(png_color{Channel(argb, 16), Channel(argb, 8), Channel(argb, 0)});
        alphas.push_back(Channel(argb, 24));
      }
    png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    png_set_tRNS(png, info, alphas.data(), static_cast<int>(alphas.size()), nullptr);
  }
  // This writes the header and, for a palette picture, its tables, so all of them must be set by
  // now.
  png_write_info(png, info);

  std::vector<std::vector<png_byte>> rows(pixels.height);
  for (int y = 0; y < pixels.height; ++y)
    for (int x = 0; x < pixels.width; ++x) {
      const std::uint32_t argb = pixels.argb[y * pixels.width + x];
      std::vector<png_byte> samples;
      switch (kind) {
        // A grey picture takes the green channel as its level, so a test comparing pixels should
        // expect green in all three channels.
        case PngKind::grey: samples = {Channel(argb, 8)}; break;
        case PngKind::rgb: samples = {Channel(argb, 16), Channel(argb, 8), Channel(argb, 0)}; break;
        case PngKind::palette_with_transparency: samples = {static_cast<png_byte>(paletteIndex[argb])}; break;
        default: samples = {Channel(argb, 16), Channel(argb, 8), Channel(argb, 0), Channel(argb, 24)}; break;
      }
      for (png_byte sample : samples) {
        rows[y].push_back(sample);
        if (sixteen) rows[y].push_back(sample);  // v × 257, big-endian
      }
    }
  // The pointers are taken once the rows are complete, because a growing row may move its bytes.
  std::vector<png_bytep> rowPointers;
  for (auto& row : rows) rowPointers.push_back(row.data());
  if (interlace != PNG_INTERLACE_NONE) png_set_interlace_handling(png);
  png_write_image(png, rowPointers.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return bytes;
}

std::string JpegBytes(const Pixels& pixels, JpegKind kind, const JpegLayout& layout) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  // The standard handler prints the message and ends the process on a fatal error, so there is no
  // failure to check for after the calls below.
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* memory = nullptr;
  unsigned long size = 0;
  // libjpeg allocates the buffer and sets the pointer and the size when the compression finishes,
  // so both must outlive it and are read only after jpeg_finish_compress. The caller frees the
  // buffer.
  jpeg_mem_dest(&info, &memory, &size);
  info.image_width = pixels.width;
  info.image_height = pixels.height;
  info.input_components = kind == JpegKind::grey ? 1 : kind == JpegKind::cmyk ? 4 : 3;
  info.in_color_space = kind == JpegKind::grey ? JCS_GRAYSCALE : kind == JpegKind::cmyk ? JCS_CMYK : JCS_RGB;
  // The defaults depend on the colour space set above and overwrite quality and sampling, so those
  // have to follow.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 95, TRUE);
  // An RGB picture is stored as luma and two colour channels, with component 0 the luma. The
  // others keep a factor of 1, so a luma of 2 × 2 halves the colour channels in both directions.
  if (kind == JpegKind::rgb) {
    info.comp_info[0].h_samp_factor = layout.lumaWidth;
    info.comp_info[0].v_samp_factor = layout.lumaHeight;
  }
  info.restart_in_rows = layout.restartRows;
  jpeg_start_compress(&info, TRUE);
  std::vector<JSAMPLE> row;
  for (int y = 0; y < pixels.height; ++y) {
    row.clear();
    for (int x = 0; x < pixels.width; ++x) {
      const std::uint32_t argb = pixels.argb[y * pixels.width + x];
      if (kind == JpegKind::grey) {
        row.push_back(Channel(argb, 8));
      } else {
        row.insert(row.end(), {Channel(argb, 16), Channel(argb, 8), Channel(argb, 0)});
        // For CMYK the red, green and blue bytes are stored unconverted as the first three inks,
        // with black at 0.
        if (kind == JpegKind::cmyk) row.push_back(0);
      }
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::string bytes(reinterpret_cast<const char*>(memory), size);
  std::free(memory);
  return bytes;
}

Pixels JpegDecodedByLibjpeg(const std::string& bytes) {
  jpeg_decompress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  jpeg_read_header(&info, TRUE);
  jpeg_start_decompress(&info);
  // The output size is known only once decompression has started.
  Pixels pixels{static_cast<int>(info.output_width), static_cast<int>(info.output_height), {}};
  std::vector<JSAMPLE> row(static_cast<std::size_t>(info.output_width) * info.output_components);
  while (info.output_scanline < info.output_height) {
    JSAMPROW rows[1] = {row.data()};
    jpeg_read_scanlines(&info, rows, 1);
    for (std::size_t x = 0; x < info.output_width; ++x) {
      const JSAMPLE* sample = &row[x * info.output_components];
      // A one-component picture repeats its sample in all three channels; with more components the
      // first three are taken as they come.
      const std::uint32_t r = sample[0], g = sample[info.output_components == 1 ? 0 : 1],
                          b = sample[info.output_components == 1 ? 0 : 2];
      pixels.argb.push_back(0xFF000000u | r << 16 | g << 8 | b);
    }
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return pixels;
}

std::string Jpeg2000Bytes(const Pixels& pixels, bool jp2, bool alpha) {
  const int components = alpha ? 4 : 3;
  opj_image_cmptparm_t parameters[4] = {};
  for (int c = 0; c < components; ++c) {
    parameters[c].dx = parameters[c].dy = 1;
    parameters[c].w = pixels.width;
    parameters[c].h = pixels.height;
    parameters[c].prec = 8;
  }
  opj_image_t* image = opj_image_create(components, parameters, OPJ_CLRSPC_SRGB);
  // Creating the image sets up the components but not the picture's extent, which the encoder
  // reads from these two fields.
  image->x1 = pixels.width;
  image->y1 = pixels.height;
  if (alpha) image->comps[3].alpha = 1;
  // Component order is red, green, blue, alpha. Each component is a separate plane, filled with
  // all pixels before the next.
  static constexpr int shifts[] = {16, 8, 0, 24};
  for (int c = 0; c < components; ++c)
    for (std::size_t i = 0; i < pixels.argb.size(); ++i) image->comps[c].data[i] = Channel(pixels.argb[i], shifts[c]);
  opj_cparameters_t settings;
  opj_set_default_encoder_parameters(&settings);
  settings.tcp_numlayers = 1;
  settings.tcp_rates[0] = 0;  // lossless
  settings.cp_disto_alloc = 1;
  settings.numresolution = 1;
  opj_codec_t* codec = opj_create_compress(jp2 ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K);
  const test_support::TempFolder folder;
  const std::string path = folder.file(jp2 ? "picture.jp2" : "picture.j2k");
  opj_stream_t* stream = opj_stream_create_default_file_stream(path.c_str(), OPJ_FALSE);
  // The chain stops at the first step that fails, but the result is tested only after the three
  // objects below are destroyed, so they are released in either case.
  const bool written = opj_setup_encoder(codec, &settings, image) && opj_start_compress(codec, image, stream) &&
                       opj_encode(codec, stream) && opj_end_compress(codec, stream);
  // Destroying the stream closes the file, so this has to happen before it is read back. The
  // folder lives until the function returns, after the reading.
  opj_stream_destroy(stream);
  opj_destroy_codec(codec);
  opj_image_destroy(image);
  if (!written) throw std::runtime_error("OpenJPEG failed writing a fixture");
  return test_support::read_file(path);
}

std::string TgaBytes(const Pixels& pixels, int imageType, int depth, const std::string& id) {
  // The fields not set below stay 0. That includes the descriptor in byte 17, which puts the
  // origin at the bottom left, and is why the rows are written from the last to the first.
  std::string bytes(18, '\0');
  bytes[0] = static_cast<char>(id.size());
  bytes[2] = static_cast<char>(imageType);
  // Sizes are stored low byte first: a width of 300 becomes 44 and 1.
  bytes[12] = static_cast<char>(pixels.width & 0xFF);
  bytes[13] = static_cast<char>(pixels.width >> 8);
  bytes[14] = static_cast<char>(pixels.height & 0xFF);
  bytes[15] = static_cast<char>(pixels.height >> 8);
  bytes[16] = static_cast<char>(depth);
  bytes += id;
  for (int y = pixels.height - 1; y >= 0; --y)
    for (int x = 0; x < pixels.width; ++x) {
      const std::uint32_t argb = pixels.argb[y * pixels.width + x];
      // Bytes go out from the lowest, so blue, green, red, and at 32 bits alpha. The data is
      // uncompressed whatever imageType says.
      for (int byte = 0; byte < depth / 8; ++byte) bytes += static_cast<char>(argb >> (8 * byte));
    }
  return bytes;
}

namespace {

// Codes packed from the lowest bit up, cut into sub-blocks.
class CodeWriter {
 public:
  // Fewer than 8 bits wait between calls, so with GIF codes of at most 12 bits the buffer never
  // holds more than 19. A code must fit its size, or its extra bits would run into the next one.
  void Put(int code, int size) {
    buffer |= static_cast<std::uint32_t>(code) << bits;
    bits += size;
    while (bits >= 8) {
      data += static_cast<char>(buffer & 0xFF);
      buffer >>= 8;
      bits -= 8;
    }
  }
  std::string Finish() {
    // The last bits are padded with zeros to a full byte.
    if (bits > 0) data += static_cast<char>(buffer & 0xFF);
    std::string blocks;
    // A block's length is one byte, hence the limit of 255: 300 bytes become blocks of 255 and 45,
    // and the zero byte at the end closes the list.
    for (std::size_t at = 0; at < data.size(); at += 255) {
      const std::string block = data.substr(at, 255);
      blocks += static_cast<char>(block.size());
      blocks += block;
    }
    return blocks + '\0';
  }

 private:
  std::string data;
  std::uint32_t buffer = 0;
  int bits = 0;
};

void AppendColourTable(std::string& bytes, const std::vector<std::uint32_t>& colours) {
  for (std::uint32_t colour : colours) {
    bytes += static_cast<char>(Channel(colour, 16));
    bytes += static_cast<char>(Channel(colour, 8));
    bytes += static_cast<char>(Channel(colour, 0));
  }
}

// The size field of a table of the given number of entries (a power of two).
int TableSizeBits(std::size_t entries) {
  // The field n stands for 2^(n + 1) entries: 4 entries give 1 and 256 give 7, while one or two
  // both give 0.
  int n = 0;
  while ((std::size_t{2} << n) < entries) ++n;
  return n;
}

void AppendWord(std::string& bytes, int value) {
  bytes += static_cast<char>(value & 0xFF);
  bytes += static_cast<char>(value >> 8);
}

}  // namespace

// LZW as GIF writes it. The decoder adds each table entry one code later than
// the encoder, so the code size grows after the entry 2^size is added, and
// once more before the end code when the last entry reached it.
std::string GifImageData(const GifPicture& picture) {
  // The indices themselves use the codes below clear. With a minimum size of 2, clear is 4, end is
  // 5, the first free entry is 6 and codes start at 3 bits.
  const int clear = 1 << picture.minimumCodeSize;
  const int end = clear + 1;
  CodeWriter writer;
  std::map<std::pair<int, int>, int> table;
  int codeSize = picture.minimumCodeSize + 1;
  int next = clear + 2;
  writer.Put(clear, codeSize);
  if (picture.indices.empty()) {
    writer.Put(end, codeSize);
    return writer.Finish();
  }
  // The prefix is the code of the longest string matched so far. It is written only when the next
  // index makes a string the table lacks, and that index then starts the new prefix.
  int prefix = picture.indices[0];
  for (std::size_t i = 1; i < picture.indices.size(); ++i) {
    const int byte = picture.indices[i];
    const auto found = table.find({prefix, byte});
    if (found != table.end()) {
      prefix = found->second;
      continue;
    }
    writer.Put(prefix, codeSize);
    if (next < 4096) {
      table[{prefix, byte}] = next;
      // The test uses the entry's number before it is advanced: with 3-bit codes, adding entry 8
      // makes the next code 4 bits wide. Codes never grow past 12 bits.
      if (next == (1 << codeSize) && codeSize < 12) ++codeSize;
      ++next;
    }
    // After entry 4095 the table is full. It is either cleared at once, the clear code still
    // having the old width, or, with deferClear, kept as it is while 12-bit codes go on.
    if (next == 4096 && !picture.deferClear) {
      writer.Put(clear, codeSize);
      table.clear();
      codeSize = picture.minimumCodeSize + 1;
      next = clear + 2;
    }
    prefix = byte;
  }
  writer.Put(prefix, codeSize);
  // If the last entry added was 7, the decoder adds it on reading the final prefix and moves to 4
  // bits, so the end code must be 4 bits wide too.
  if (next == (1 << codeSize) && codeSize < 12) ++codeSize;
  writer.Put(end, codeSize);
  return writer.Finish();
}

std::string GifBytes(const GifFile& file) {
  std::string bytes = file.version89 ? "GIF89a" : "GIF87a";
  const GifPicture* first = file.pictures.empty() ? nullptr : &file.pictures.front();
  // The screen takes the first picture's size, or 1 × 1 when there is no picture.
  AppendWord(bytes, first != nullptr ? first->width : 1);
  AppendWord(bytes, first != nullptr ? first->height : 1);
  const bool global = !file.globalColours.empty();
  // The top bit announces a global table and the low three bits give its size.
  bytes += static_cast<char>(global ? 0x80 | TableSizeBits(file.globalColours.size()) : 0);
  bytes += '\0';  // background
  bytes += '\0';  // aspect
  if (global) AppendColourTable(bytes, file.globalColours);
  if (file.extraExtensions) {
    bytes += "!\xFE";
    bytes += "\x05hello";
    bytes += '\0';
    bytes += "!\xFF\x0BNETSCAPE2.0\x03\x01";
    // The length is given because the bytes are zeros, at which a plain literal would end.
    bytes += std::string("\0\0\0", 3);
  }
  for (const GifPicture& picture : file.pictures) {
    // The block naming the transparent index applies to the one picture after it, so it is
    // repeated for each.
    if (file.transparentIndex >= 0) {
      bytes += "!\xF9\x04\x01";
      bytes += std::string("\0\0", 2);
      bytes += static_cast<char>(file.transparentIndex);
      bytes += '\0';
    }
    bytes += ',';
    AppendWord(bytes, 0);
    AppendWord(bytes, 0);
    AppendWord(bytes, picture.width);
    AppendWord(bytes, picture.height);
    const bool local = !picture.localColours.empty();
    bytes += static_cast<char>((local ? 0x80 | TableSizeBits(picture.localColours.size()) : 0) |
                               (picture.interlaced ? 0x40 : 0));
    if (local) AppendColourTable(bytes, picture.localColours);
    bytes += static_cast<char>(picture.minimumCodeSize);
    bytes += GifImageData(picture);
  }
  return bytes + ';';
}

}  // namespace picture_fixtures
