#pragma once

#include <cstdint>

#include "corva/io/Object.hpp"

namespace corva::kite::a3d {

// Which frame of a texture map shows at a time. One animation may serve the
// texture animation controllers of several maps.
class TextureAnimation : public io::Object {
 public:
  // The frame index at a local time.
  virtual std::int32_t frame_at(float time) const = 0;
  virtual float start_time() const = 0;
  virtual float end_time() const = 0;
  // The highest frame index that frame_at can answer; when it is 0 or more,
  // every answer lies between 0 and it.
  virtual std::int32_t highest_frame() const = 0;

  // The base record is empty.
  void save(io::OStream&) const override {}
  void load(io::IStream&) override {}
};

}  // namespace corva::kite::a3d
