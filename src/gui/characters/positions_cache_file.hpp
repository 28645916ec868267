#pragma once

// The ".pmap" file that keeps a positions path so that a level start need
// not scan its picture: 0, width, height, count (or -2 and then the count),
// count pairs (x, y), all little-endian int32. After the points it holds a
// fingerprint of the picture the path was made from, so that a file made from
// an older picture is known as stale and made anew; readers that stop after
// the points never see it. The fingerprint is taken from the picture's files
// as they are stored, so that checking a file decodes nothing; a picture
// that comes from no file is fingerprinted by its pixels. The content
// generator writes the shipped files with the same functions.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "corva/kite/PositionsPath.hpp"

namespace Kite {
class Image;
class MemoryImage;
}  // namespace Kite

namespace corva::tidewell::gui {

// The largest side of a positions picture: a bigger one is refused before
// any pixel is scanned, so a damaged picture cannot take the memory.
constexpr int max_positions_picture_side = 8192;

// The ordering of a path drawn in several colours: left to right, points of
// one column in scan order.
bool is_left_of(const kite::PositionsPath::PixelPoint& a, const kite::PositionsPath::PixelPoint& b);

// The positions of the picture's non-zero pixels, ordered as above when
// their colours differ, in scan order otherwise. Raises "Attempt to create
// positions map from oversized image" beyond max_positions_picture_side.
kite::PositionsPath positions_path_of_picture(Kite::Image& picture);

// A 64-bit FNV-1a digest of the size and the 32-bit pixels.
std::uint64_t picture_fingerprint(const std::uint32_t* pixels, int width, int height);
std::uint64_t picture_fingerprint(Kite::MemoryImage& picture);
// A 64-bit FNV-1a digest of the stored bytes of the files a picture is
// decoded from, each with its length, in the order given.
std::uint64_t picture_files_fingerprint(const std::vector<std::string>& contents);

// The whole file for the path and its picture's fingerprint.
std::string positions_cache_bytes(const kite::PositionsPath& path, std::uint64_t fingerprint);

// Reads a whole file. True and the path filled when it is sound and was made
// from the picture of the fingerprint; otherwise false, the path left as it
// was and why set: damaged data, a count beyond the data or the picture,
// a point outside the picture, or another (or no) fingerprint.
bool read_positions_cache(std::string_view bytes, std::uint64_t fingerprint, kite::PositionsPath& path,
                          std::string& why);

}  // namespace corva::tidewell::gui
