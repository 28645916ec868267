#pragma once

#include "animation/Controller.hpp"
#include "corva/RefPtr.hpp"

namespace corva::kite::a3d {

// What both visibility controllers share: a track of opacity values whose
// value at the local time becomes the object's visibility.
template <class Track>
class VisibilityControllerBase : public g::Controller {
 public:
  void update(float time) override;
  // Its owner must be an Object, and its track, when present, have keys.
  std::string problem_with(const g::ControlledObj& owner) const override;

  const RefPtr<Track>& interpolator() const { return interpolator_; }
  void set_interpolator(RefPtr<Track> track) { interpolator_ = std::move(track); }
  float key_range_first() const { return key_first_; }
  float key_range_last() const { return key_last_; }

  // Controller record, int32 version 0, the track as a counted reference;
  // reading then takes the time range from the track.
  void save(io::OStream& stream) const override;
  void load(io::IStream& stream) override;

 private:
  RefPtr<Track> interpolator_;
  float key_first_ = 0.0f;
  float key_last_ = 1.0f;
};

}  // namespace corva::kite::a3d
