/*
 * Evaluates the key track at the controller's local time and passes the result to apply, which
 * derived classes implement. Only load takes the time range from the track; set_track leaves it as
 * it was.
 */
#include "animation/LinearController.hpp"

#include <cstdint>

#include "animation/key_values.hpp"
#include "corva/io/counted_references.hpp"

namespace corva::g {

template <class T>
void LinearController<T>::update(float time) {
  // While disabled, apply is not called, so the property keeps its last value.
  if (!enabled()) return;
  const float local = local_time(time);
  apply(track_ ? track_->value(local) : default_value_);
}

template <class T>
std::string LinearController<T>::problem_with(const ControlledObj&) const {
  return empty_track_problem(track_.get(), "value");
}

template <class T>
void LinearController<T>::save(io::OStream& stream) const {
  Controller::save(stream);
  stream << std::uint8_t{0} << track_;
  write_value(stream, default_value_);
}

template <class T>
void LinearController<T>::load(io::IStream& stream) {
  Controller::load(stream);
  std::uint8_t version = 0;
  stream >> version >> track_;
  read_value(stream, default_value_);
  KeyRange range{KeyRange::largest_float};
  if (track_) range.take(*track_);
  key_first_ = range.first;
  key_last_ = range.last;
  // Set after the base record is loaded, so the track's times have the last word.
  set_range(range);
}

template class LinearController<float>;
template class LinearController<kite::a3d::RgbaF>;

}  // namespace corva::g
