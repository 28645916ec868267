/*
 * Picks a frame number from a keyed track, clamps it to the frame count, and streams the record in
 * a fixed field order.
 */
#include "animation/TextureSwitcher.hpp"

#include "corva/io/IStream.hpp"
#include "corva/io/OStream.hpp"
#include "corva/io/containers.hpp"

namespace corva::kite::a3d {

std::int32_t TextureSwitcher::frame_at(float time) const {
  if (frames_.key_count() == 0) return 0;
  const std::int32_t frame = frames_.value(time);
  if (frame >= frame_count_) return frame_count_ - 1;
  return frame < 0 ? 0 : frame;
}

void TextureSwitcher::save(io::OStream& stream) const {
  stream << record_version << end_time_ << names_;
  frames_.save(stream);
  stream << frame_count_ << start_time_;
}

void TextureSwitcher::load(io::IStream& stream) {
  std::uint8_t version = 0;
  stream >> version >> end_time_ >> names_;
  frames_.load(stream);
  stream >> frame_count_;
  // Version 0 records end at the frame count, so a reused object must drop its old start time
  // here.
  start_time_ = 0.0f;
  if (version != 0) stream >> start_time_;
}

}  // namespace corva::kite::a3d
