#include "animation/TextureSequence.hpp"

#include <cmath>

#include "corva/io/IStream.hpp"
#include "corva/io/OStream.hpp"

namespace corva::kite::a3d {

namespace {

// 2^31: a truncated quotient must lie strictly within ±2^31 to be a frame.
constexpr float frame_limit = 2147483648.0f;

}  // namespace

std::int32_t TextureSequence::frame_at(float time) const {
  if (frame_count_ <= 1) return 0;
  const float quotient = std::trunc((time - start_time_) / frame_duration_);
  // A zero frame duration gives an infinite or undefined quotient.
  if (std::isnan(quotient) || std::fabs(quotient) >= frame_limit) return 0;
  const std::int32_t index = std::abs(static_cast<std::int32_t>(quotient));
  return index >= frame_count_ ? frame_count_ - 1 : index;
}

float TextureSequence::end_time() const { return static_cast<float>(frame_count_) * frame_duration_ + start_time_; }

std::int32_t TextureSequence::highest_frame() const { return frame_count_ <= 1 ? 0 : frame_count_ - 1; }

void TextureSequence::save(io::OStream& stream) const {
  stream << std::int32_t{0} << frame_duration_ << start_time_ << frame_count_;
}

void TextureSequence::load(io::IStream& stream) {
  std::int32_t version = 0;
  stream >> version >> frame_duration_ >> start_time_ >> frame_count_;
}

}  // namespace corva::kite::a3d
