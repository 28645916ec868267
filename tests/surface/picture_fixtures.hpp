#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Picture files written at run time for the decoder tests: PNG with libpng,
// JPEG with libjpeg, JPEG 2000 with OpenJPEG, GIF and TGA by hand.
namespace picture_fixtures {

// Width × height 0xAARRGGBB words, rows from the top.
struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> argb;
};

// A small picture whose every pixel differs, with varied alpha.
Pixels Gradient(int width, int height);

enum class PngKind { rgba, rgb, grey, palette_with_transparency, rgba16, rgba_interlaced };
// Writes the picture in the kind's colour type (grey uses the green channel;
// palette pictures carry the alpha of each colour in a transparency chunk).
std::string PngBytes(const Pixels& pixels, PngKind kind);

enum class JpegKind { rgb, grey, cmyk };
// How a colour picture is laid out: the luma's sampling factors over the
// chroma's (2 × 2 is libjpeg's default, 4:2:0) and a restart marker every so
// many rows of blocks (0: none).
struct JpegLayout {
  int lumaWidth = 2;
  int lumaHeight = 2;
  int restartRows = 0;
};
std::string JpegBytes(const Pixels& pixels, JpegKind kind, const JpegLayout& layout = {});
// The picture as libjpeg decodes it with its defaults (opaque words), the way
// its own tools do; a stream that ends early gets the end-of-image code.
Pixels JpegDecodedByLibjpeg(const std::string& bytes);

// Lossless JPEG 2000: a bare codestream (jp2 false) or a JP2 file; with alpha
// a fourth component carries it.
std::string Jpeg2000Bytes(const Pixels& pixels, bool jp2, bool alpha);

// An uncompressed TGA file of the given type and depth with an image-ID
// field; rows bottom first, pixels blue, green, red, alpha.
std::string TgaBytes(const Pixels& pixels, int imageType = 2, int depth = 32, const std::string& id = "");

// GIF pictures of palette indices.
struct GifPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> indices;  // rows from the top
  std::vector<std::uint32_t> localColours;  // empty: no local table
  bool interlaced = false;
  int minimumCodeSize = 2;
  // Encode without clear codes once the table is full (a deferred clear).
  bool deferClear = false;
};

struct GifFile {
  bool version89 = true;
  std::vector<std::uint32_t> globalColours;  // empty: no global table
  int transparentIndex = -1;  // a graphic control extension when not -1
  bool extraExtensions = false;  // a comment and a looping application block
  std::vector<GifPicture> pictures;
};

std::string GifBytes(const GifFile& file);
// The LZW data alone (sub-blocks and the terminator) of the picture.
std::string GifImageData(const GifPicture& picture);

}  // namespace picture_fixtures
