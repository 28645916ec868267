/*
 * Maps animation time to a controller's local time and reads and writes the common part of
 * controller records, including older layouts.
 */
#include "animation/Controller.hpp"

#include <cmath>

#include "animation/record_io.hpp"
#include "corva/io/IStream.hpp"
#include "corva/io/OStream.hpp"

namespace corva::g {

namespace {

// Versions below this are the first word of an old record without version.
constexpr std::uint16_t first_version = 0xFF00;
// Records of this version have the full layout but no remove flag; only later versions carry one.
constexpr std::uint16_t version_with_layout = 0xFF01;

}  // namespace

// Leaves owner_ out on purpose of the copy, so it starts as null.
Controller::Controller(const Controller& other)
    : io::Object(other),
      enabled_(other.enabled_),
      remove_(other.remove_),
      mode_(other.mode_),
      begin_(other.begin_),
      end_(other.end_),
      offset_(other.offset_),
      speed_(other.speed_),
      local_(other.local_) {}

std::string Controller::problem_with(const ControlledObj&) const { return {}; }

float Controller::local_time(float time) {
  if (!enabled_) return local_;
  float local = time * speed_ + offset_;
  // A range without an end has no length to repeat, so it is clamped in every mode.
  if (mode_ == clamp || end_ == unbounded) {
    if (local < begin_) local = begin_;
    if (local > end_) local = end_;
  } else {
    const float length = end_ - begin_;
    if (length <= 0.0f) {
      local = begin_;
    } else {
      // With the range 2 to 6, local time 9 gives u = 1.75, lap 1 and rest 0.75: looping answers 2
      // + 3 = 5, ping-pong runs backwards on odd laps and answers 6 - 3 = 3. Using floor keeps
      // rest in step for times before begin: 1 gives lap -1 and again rest 0.75.
      const float u = (local - begin_) / length;
      const float lap = std::floor(u);
      const float rest = u - lap;
      if (mode_ == loop || std::fmod(lap, 2.0f) == 0.0f)
        local = begin_ + rest * length;
      else
        local = end_ - rest * length;
    }
  }
  local_ = local;
  return local;
}

void Controller::save(io::OStream& stream) const {
  stream << record_version << enabled_ << remove_;
  write_null_reference(stream);
  stream << mode_ << begin_ << end_ << offset_ << speed_;
}

void Controller::load(io::IStream& stream) {
  std::uint16_t version = 0;
  if (!io::read_uint16(stream, version)) return;
  if (version < first_version) {
    // The two bytes just read belong to the old record's enabled value, so they are given back
    // before it is read.
    step_back(stream, 2);
    load_old_layout(stream);
    return;
  }
  if (version == first_version) {
    load_old_layout(stream);
    return;
  }
  stream >> enabled_;
  remove_ = false;
  if (version > version_with_layout) stream >> remove_;
  read_null_reference(stream);
  stream >> mode_ >> begin_ >> end_ >> offset_ >> speed_;
}

// Holds only the enabled flag and a reference; mode, range, offset and speed keep the values they
// had.
void Controller::load_old_layout(io::IStream& stream) {
  std::int32_t enabled = 0;
  if (io::read_int32(stream, enabled)) enabled_ = enabled != 0;
  read_null_reference(stream);
}

}  // namespace corva::g
