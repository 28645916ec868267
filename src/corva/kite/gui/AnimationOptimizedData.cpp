/*
 * Reads and writes the binary frame table of an image animation, stored beside the image under a
 * name ending in "_anim.dat". load reads through the pak layer and checks the count against the
 * bytes left before it takes any frame; a failed load leaves the table empty rather than half
 * filled. save writes the layout that load reads, and load_optimized_animation_data joins the
 * naming rule to load.
 */
#include "corva/kite/gui/AnimationOptimizedData.hpp"

#include <cstdint>

#include "corva/LogChannel.hpp"
#include "corva/paths.hpp"
#include "corva/kite/PakIFStream.hpp"
#include "engine/little_endian.hpp"
#include "engine/pak_file.hpp"
#include "platform/replace_file.hpp"

static corva::LogChannel channel("KiteWrapper.AnimationData", corva::log_channel_warning, 0);

namespace corva::kite {

namespace {

// Found in place of the count, this value means that the real count is the next integer. save
// writes the count directly.
constexpr std::int32_t count_follows = -2;
// One leading byte, four edges and two offsets of 4 bytes each: 1 + 16 + 8 = 25. It must change
// together with read_frame and save.
constexpr std::int64_t frame_record_size = 25;
constexpr std::int64_t frame_size_bytes = 8;

bool read_point(io::IStream& in, math::Point2<int>& point) {
  std::int32_t x = 0;
  std::int32_t y = 0;
  if (!io::read_int32(in, x) || !io::read_int32(in, y)) return false;
  point = math::Point2<int>(x, y);
  return true;
}

bool read_frame(io::IStream& in, AnimationFrame& frame) {
  std::uint8_t record_byte = 0;
  std::int32_t edges[4] = {};
  // The byte has to be present, but its value is not used.
  if (!io::read_uint8(in, record_byte)) return false;
  for (std::int32_t& edge : edges) {
    if (!io::read_int32(in, edge)) return false;
  }
  frame.rectangle = math::Rectangle2<int>(edges[0], edges[1], edges[2], edges[3]);
  return read_point(in, frame.offset);
}

// The frame count, checked against the bytes the file still holds; -1 for a
// damaged file.
std::int64_t read_frame_count(io::IStream& in) {
  std::uint8_t format = 0;
  std::int32_t count = 0;
  if (!io::read_uint8(in, format) || !io::read_int32(in, count)) return -1;
  if (count == count_follows && !io::read_int32(in, count)) return -1;
  // The constants make this a 64-bit sum, so a huge count cannot overflow it. Three frames need 3
  // * 25 + 8 = 83 bytes. The check also keeps a damaged count from making load reserve vast
  // memory.
  if (count < 0 || !in.fits_remaining(count * frame_record_size + frame_size_bytes)) return -1;
  return count;
}

void put_int32(std::string& out, std::int32_t value) { Kite::PutU32(out, static_cast<std::uint32_t>(value)); }

}  // namespace

bool AnimationOptimizedData::load(const std::string& path) {
  frames_.clear();
  frame_size_ = math::Point2<int>();
  // A missing table returns without a log line; the warning below is for one that was opened but
  // does not read through.
  if (!Kite::PakFileExists(path.c_str())) return false;
  PakIFStream in(path);
  if (!in.is_open()) return false;
  const std::int64_t count = read_frame_count(in);
  bool complete = count >= 0;
  if (complete) frames_.reserve(static_cast<std::size_t>(count));
  for (std::int64_t i = 0; complete && i < count; ++i) {
    AnimationFrame frame;
    complete = read_frame(in, frame);
    // A frame cut short is added too, but the loop then ends and the table is cleared below.
    frames_.push_back(frame);
  }
  if (complete && read_point(in, frame_size_)) return true;
  channel << "Damaged frame table " << path << ": the count or the sizes do not match the file" << std::endl;
  frames_.clear();
  frame_size_ = math::Point2<int>();
  return false;
}

bool AnimationOptimizedData::save(const std::string& path) const {
  std::string bytes(1, '\0');
  put_int32(bytes, static_cast<std::int32_t>(frames_.size()));
  for (const AnimationFrame& frame : frames_) {
    bytes.push_back('\0');
    // The order has to stay that of read_frame: the four edges, then the offset.
    for (const int value : {frame.rectangle.left, frame.rectangle.top, frame.rectangle.right, frame.rectangle.bottom,
                            frame.offset.x, frame.offset.y}) {
      put_int32(bytes, value);
    }
  }
  put_int32(bytes, frame_size_.x);
  put_int32(bytes, frame_size_.y);
  return platform::replace_file(path, bytes);
}

std::string animation_data_file(const std::string& image_path) {
  // Images that differ only in their extension share one table.
  const std::size_t stem_end = image_path.size() - split_path(image_path).extension.size();
  return image_path.substr(0, stem_end) + "_anim.dat";
}

std::shared_ptr<AnimationOptimizedData> load_optimized_animation_data(const std::string& image_path) {
  auto data = std::make_shared<AnimationOptimizedData>();
  if (!data->load(animation_data_file(image_path))) return nullptr;
  return data;
}

}  // namespace corva::kite
