#pragma once

#include <cstdint>
#include <limits>
#include <string>

#include "animation/KeyRange.hpp"
#include "corva/io/Object.hpp"

namespace corva::g {

class ControlledObj;

// The base of every controller: it animates one property of its owner. It
// maps the animation time to a local time of its own (speed, offset, and the
// range [begin, end] clamped, looped or ping-ponged), and its update applies
// the value at that local time to the owner.
class Controller : public io::Object {
 public:
  enum Mode : std::int32_t { clamp = 0, loop = 1, ping_pong = 2 };

  static constexpr std::uint16_t record_version = 0xFF02;
  static constexpr float unbounded = std::numeric_limits<float>::infinity();

  Controller() = default;
  // A copy has no owner until a list updates it.
  Controller(const Controller& other);
  Controller& operator=(const Controller& other) = default;

  // Evaluates at the animation time and applies the result to the owner.
  virtual void update(float time) = 0;
  // What keeps the controller from driving owner (a part of another class
  // than its setter's, a track without keys to evaluate), in words; empty
  // when nothing does. Animation files are checked with it as they load.
  virtual std::string problem_with(const ControlledObj& owner) const;

  // The local time of an animation time, also stored as the last local time.
  // A disabled controller answers the last one without computing.
  float local_time(float time);

  ControlledObj* owner() const { return owner_; }
  void set_owner(ControlledObj* owner) { owner_ = owner; }
  bool enabled() const { return enabled_; }
  void set_enabled(bool enabled) { enabled_ = enabled; }
  bool remove() const { return remove_; }
  void set_remove(bool remove) { remove_ = remove; }
  std::int32_t mode() const { return mode_; }
  void set_mode(std::int32_t mode) { mode_ = mode; }
  float begin() const { return begin_; }
  float end() const { return end_; }
  void set_range(float begin, float end) {
    begin_ = begin;
    end_ = end;
  }
  void set_range(const KeyRange& range) { set_range(range.first, range.last); }
  float offset() const { return offset_; }
  void set_offset(float offset) { offset_ = offset; }
  float speed() const { return speed_; }
  void set_speed(float speed) { speed_ = speed; }
  float last_local_time() const { return local_; }

  // The controller record: version 0xFF02, enabled, remove, a null reserved
  // reference, mode, begin, end, offset and speed. Older records (no version,
  // 0xFF00, 0xFF01) are read too.
  void save(io::OStream& stream) const override;
  void load(io::IStream& stream) override;

 protected:
  // The problem of a controller that writes into an Owner only.
  template <class Owner>
  static std::string owner_problem(const ControlledObj& owner) {
    return dynamic_cast<const Owner*>(&owner) ? std::string() : "it cannot drive a part of this kind";
  }
  // The problem of a track that is present but has no key.
  template <class Track>
  static std::string empty_track_problem(const Track* track, const char* which) {
    return track && track->key_count() == 0 ? std::string("its ") + which + " track has no keys" : std::string();
  }

 private:
  void load_old_layout(io::IStream& stream);

  ControlledObj* owner_ = nullptr;
  bool enabled_ = true;
  bool remove_ = false;
  std::int32_t mode_ = loop;
  float begin_ = 0.0f;
  float end_ = unbounded;
  float offset_ = 0.0f;
  float speed_ = 1.0f;
  float local_ = 0.0f;
};

}  // namespace corva::g
