/*
 * Turns a positions path into the bytes of a cache file and back, and computes the fingerprints
 * that tie such a file to its picture. positions_cache_bytes writes the path, then a tag and the
 * fingerprint; read_positions_cache takes them in the same order and checks each part before it
 * fills the caller's path. Writer and reader must be given fingerprints made by the same function,
 * since pixels and stored file bytes are digested differently.
 */
#include "gui/characters/positions_cache_file.hpp"

#include <sstream>

#include "corva/Exception.hpp"
#include "corva/io/IStream.hpp"
#include "corva/io/OStream.hpp"
#include "engine/MemoryImage.hpp"

namespace corva::tidewell::gui {

namespace {

using Point = kite::PositionsPath::Point;

// "PMK1": the fingerprint follows.
constexpr std::uint32_t fingerprint_tag = 0x314B4D50u;

constexpr std::uint64_t fnv_offset = 1469598103934665603ull;
constexpr std::uint64_t fnv_prime = 1099511628211ull;

// Feeds the lowest byte first by shifts, so the digest does not depend on the machine's byte
// order: 0x01020304 goes in as 04, 03, 02, 01.
void digest_word(std::uint64_t& digest, std::uint32_t word) {
  for (int shift = 0; shift < 32; shift += 8) {
    digest ^= (word >> shift) & 0xFFu;
    digest *= fnv_prime;
  }
}

bool is_in_picture(const Point& point, const kite::PositionsPath& path) {
  return point.x >= 0 && point.y >= 0 && point.x < path.width() && point.y < path.height();
}

// Sound beyond what the stream could tell: a size a picture may have, no
// more points than pixels, every point a pixel of it.
bool is_consistent(const kite::PositionsPath& path, std::string& why) {
  if (path.width() < 0 || path.height() < 0 || path.width() > max_positions_picture_side ||
      path.height() > max_positions_picture_side) {
    why = "picture size " + std::to_string(path.width()) + " x " + std::to_string(path.height()) + " out of range";
    return false;
  }
  if (std::int64_t{path.size()} > std::int64_t{path.width()} * path.height()) {
    why = std::to_string(path.size()) + " points do not fit the picture";
    return false;
  }
  for (std::int32_t i = 0; i < path.size(); ++i) {
    if (!is_in_picture(path.position(i), path)) {
      why = "point " + std::to_string(i) + " lies outside the picture";
      return false;
    }
  }
  return true;
}

}  // namespace

bool is_left_of(const kite::PositionsPath::PixelPoint& a, const kite::PositionsPath::PixelPoint& b) {
  return a.position.x < b.position.x;
}

kite::PositionsPath positions_path_of_picture(Kite::Image& picture) {
  if (picture.GetWidth() > max_positions_picture_side || picture.GetHeight() > max_positions_picture_side) {
    raise_runtime_error(CORVA_HERE, "Attempt to create positions map from oversized image");
  }
  return kite::PositionsPath(&picture, is_left_of);
}

std::uint64_t picture_fingerprint(const std::uint32_t* pixels, int width, int height) {
  std::uint64_t digest = fnv_offset;
  digest_word(digest, static_cast<std::uint32_t>(width));
  digest_word(digest, static_cast<std::uint32_t>(height));
  // A side of zero or less gives a count of 0, so pixels is not read then.
  const std::size_t count = width > 0 && height > 0 ? std::size_t(width) * std::size_t(height) : 0;
  for (std::size_t i = 0; i < count; ++i) digest_word(digest, pixels[i]);
  return digest;
}

std::uint64_t picture_fingerprint(Kite::MemoryImage& picture) {
  return picture_fingerprint(picture.GetBits(), picture.GetWidth(), picture.GetHeight());
}

std::uint64_t picture_files_fingerprint(const std::vector<std::string>& contents) {
  std::uint64_t digest = fnv_offset;
  for (const std::string& bytes : contents) {
    // The length goes in before the bytes, so that the files "ab", "c" and the files "a", "bc" do
    // not feed the digest the same sequence.
    const std::uint64_t size = bytes.size();
    digest_word(digest, static_cast<std::uint32_t>(size));
    digest_word(digest, static_cast<std::uint32_t>(size >> 32));
    for (const char byte : bytes) {
      // Without the cast a signed char of -1 would widen to 64 one bits and flip the whole digest
      // instead of its low byte.
      digest ^= static_cast<std::uint8_t>(byte);
      digest *= fnv_prime;
    }
  }
  return digest;
}

std::string positions_cache_bytes(const kite::PositionsPath& path, std::uint64_t fingerprint) {
  std::stringbuf buffer(std::ios_base::out | std::ios_base::binary);
  io::OStream stream(&buffer);
  kite::write_positions_path(stream, path);
  stream.write_uint32(fingerprint_tag);
  stream.write_uint32(static_cast<std::uint32_t>(fingerprint));
  stream.write_uint32(static_cast<std::uint32_t>(fingerprint >> 32));
  return buffer.str();
}

bool read_positions_cache(std::string_view bytes, std::uint64_t fingerprint, kite::PositionsPath& path,
                          std::string& why) {
  std::stringbuf buffer(std::string(bytes), std::ios_base::in | std::ios_base::binary);
  io::IStream stream(&buffer);
  // Filled apart from the caller's path, which is assigned only after the last check has passed.
  kite::PositionsPath read;
  kite::read_positions_path(stream, read);
  if (stream.failed()) {
    why = "damaged or cut short";
    return false;
  }
  if (!is_consistent(read, why)) return false;
  std::uint32_t tag = 0, low = 0, high = 0;
  // A file that ends right after its points fails at the tag and is reported like one with a
  // different tag.
  if (!io::read_uint32(stream, tag) || tag != fingerprint_tag || !io::read_uint32(stream, low) ||
      !io::read_uint32(stream, high)) {
    why = "made without a picture fingerprint";
    return false;
  }
  // The low half was written first: high 1 and low 2 make 0x100000002. The widening must come
  // before the shift, since a 32-bit value cannot be shifted by 32.
  if ((std::uint64_t{high} << 32 | low) != fingerprint) {
    why = "made from another picture";
    return false;
  }
  path = read;
  return true;
}

}  // namespace corva::tidewell::gui
