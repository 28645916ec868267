#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "animation/DiscreteInterpolator.hpp"
#include "animation/TextureAnimation.hpp"

namespace corva::kite::a3d {

// Follows a track of frame numbers, each held until the next key, cut to
// the frames there are.
class TextureSwitcher : public TextureAnimation {
 public:
  using FrameTrack = g::DiscreteInterpolator<g::DiscreteKey<std::int32_t>>;

  static constexpr std::uint8_t record_version = 1;

  std::int32_t frame_at(float time) const override;
  float start_time() const override { return start_time_; }
  float end_time() const override { return end_time_; }
  std::int32_t highest_frame() const override { return frame_count_ - 1; }

  // Stored and written; frames are picked by the track alone.
  const std::vector<std::string>& names() const { return names_; }
  void set_names(std::vector<std::string> names) { names_ = std::move(names); }
  std::int32_t frame_count() const { return frame_count_; }
  void set_frame_count(std::int32_t count) { frame_count_ = count; }
  const FrameTrack& frames() const { return frames_; }
  FrameTrack& frames() { return frames_; }
  void set_start_time(float time) { start_time_ = time; }
  void set_end_time(float time) { end_time_ = time; }

  // Version byte, end time, names, the frame track in place, frame count and
  // (from version 1) start time.
  void save(io::OStream& stream) const override;
  void load(io::IStream& stream) override;

 private:
  std::vector<std::string> names_;
  std::int32_t frame_count_ = 0;
  FrameTrack frames_;
  float end_time_ = 1.0e12f;
  float start_time_ = 0.0f;
};

}  // namespace corva::kite::a3d
