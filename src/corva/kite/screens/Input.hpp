#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "corva/math/Point2.hpp"

namespace corva::kite {

// The input state that the screen system's dispatcher keeps and every event
// reads: the last cursor position and which virtual keys are down.
class Input {
 public:
  Input();
  virtual ~Input();

  math::Point2<int> cursor() const;
  void set_cursor(const math::Point2<int>& cursor);
  // Only a byte of exactly 1 is down; codes outside 0..255 never are.
  bool is_key_down(int key) const;
  void set_key(int key, bool down);

 private:
  struct State {
    math::Point2<int> cursor;
    std::array<std::uint8_t, 256> keys{};
  };
  std::unique_ptr<State> state_;
};

// Whether a control wants an event.
class EventCatch {
 public:
  EventCatch() = default;
  EventCatch(bool value) : value_(value) {}  // NOLINT: answers are written as plain bools
  void set(bool value) { value_ = value; }
  bool get() const { return value_; }

 private:
  bool value_ = false;
};

// Whether a control acted on an event.
class EventProcessed {
 public:
  EventProcessed() = default;
  EventProcessed(bool value) : value_(value) {}  // NOLINT: answers are written as plain bools
  void set(bool value) { value_ = value; }
  bool get() const { return value_; }

 private:
  bool value_ = false;
};

}  // namespace corva::kite
