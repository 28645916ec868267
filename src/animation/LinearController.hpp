#pragma once

#include "animation/Controller.hpp"
#include "animation/LinearInterpolator.hpp"
#include "corva/RefPtr.hpp"

namespace corva::g {

// Drives one float or colour property: at each update the track's value at
// the local time (the default value without a track) goes to apply.
template <class T>
class LinearController : public Controller {
 public:
  using Track = LinearInterpolator<LinearKey<T>>;

  void update(float time) override;
  virtual void apply(const T& value) = 0;
  std::string problem_with(const ControlledObj& owner) const override;

  const RefPtr<Track>& track() const { return track_; }
  void set_track(RefPtr<Track> track) { track_ = std::move(track); }
  const T& default_value() const { return default_value_; }
  void set_default_value(const T& value) { default_value_ = value; }
  float key_range_first() const { return key_first_; }
  float key_range_last() const { return key_last_; }

  // Controller record, version byte 0, the track as a counted reference and
  // the default value; reading then takes the time range from the track.
  void save(io::OStream& stream) const override;
  void load(io::IStream& stream) override;

 private:
  RefPtr<Track> track_;
  T default_value_{};
  float key_first_ = 0.0f;
  float key_last_ = 1.0f;
};

extern template class LinearController<float>;
extern template class LinearController<kite::a3d::RgbaF>;

}  // namespace corva::g
