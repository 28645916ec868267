#pragma once

#include <cstdint>

#include "animation/TextureAnimation.hpp"

namespace corva::kite::a3d {

// Steps through its frames at a fixed frame duration from its start time and
// stays on the last one; a time d seconds before the start shows the frame of
// d seconds after it.
class TextureSequence : public TextureAnimation {
 public:
  std::int32_t frame_at(float time) const override;
  float start_time() const override { return start_time_; }
  // Frame count × frame duration + start time.
  float end_time() const override;
  std::int32_t highest_frame() const override;

  std::int32_t frame_count() const { return frame_count_; }
  void set_frame_count(std::int32_t count) { frame_count_ = count; }
  float frame_duration() const { return frame_duration_; }
  void set_frame_duration(float duration) { frame_duration_ = duration; }
  void set_start_time(float time) { start_time_ = time; }

  // int32 version 0, frame duration, start time, frame count.
  void save(io::OStream& stream) const override;
  void load(io::IStream& stream) override;

 private:
  std::int32_t frame_count_ = 0;
  float frame_duration_ = 0.033f;
  float start_time_ = 0.0f;
};

}  // namespace corva::kite::a3d
