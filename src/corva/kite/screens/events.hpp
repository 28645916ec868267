#pragma once

// The toolkit's input events. Controls tell them apart by dynamic_cast; each
// event refers to the dispatcher's live Input, not to a copy, so a handler
// sees the state as it is while the event is delivered.

#include <memory>

#include "corva/kite/screens/Input.hpp"

namespace corva::kite {

class Control;

namespace events {

class Event {
 public:
  Event() : processed_by_(std::make_unique<Control*>(nullptr)) {}
  virtual ~Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  // The first control whose processing answered true; the dispatcher records it.
  Control* processed_by() const { return *processed_by_; }
  void set_processed_by(Control* control) { *processed_by_ = control; }

 private:
  std::unique_ptr<Control*> processed_by_;
};

class CursorEvent : public Event {};
class KeyboardEvent : public Event {};

}  // namespace events

class BasicEvent {
 public:
  explicit BasicEvent(Input& input) : input_(std::make_unique<Input*>(&input)) {}
  Input& input() const { return **input_; }

 private:
  std::unique_ptr<Input*> input_;
};

class CursorEvent : public events::CursorEvent, public BasicEvent {
 public:
  explicit CursorEvent(Input& input) : BasicEvent(input) {}
  math::Point2<int> position() const { return input().cursor(); }
  bool is_key_down(int key) const { return input().is_key_down(key); }
};

class PositionEvent : public CursorEvent {
 public:
  PositionEvent(Input& input, const math::Point2<int>& movement) : CursorEvent(input), movement_(movement) {}
  // The new cursor position minus the previous one.
  math::Point2<int> movement() const { return movement_; }

 private:
  math::Point2<int> movement_;
};

// Left button down.
class SelectPressEvent : public CursorEvent {
 public:
  using CursorEvent::CursorEvent;
};
// Left button up.
class SelectReleaseEvent : public CursorEvent {
 public:
  using CursorEvent::CursorEvent;
};
// Left double click.
class OpenEvent_ : public CursorEvent {
 public:
  using CursorEvent::CursorEvent;
};
// Right button down.
class ContextPressEvent : public CursorEvent {
 public:
  using CursorEvent::CursorEvent;
};
class ContextReleaseEvent : public CursorEvent {
 public:
  using CursorEvent::CursorEvent;
};
class ContextOpenEvent : public CursorEvent {
 public:
  using CursorEvent::CursorEvent;
};
class MiddlePressEvent : public CursorEvent {
 public:
  using CursorEvent::CursorEvent;
};
class MiddleReleaseEvent : public CursorEvent {
 public:
  using CursorEvent::CursorEvent;
};

class WheelEvent : public CursorEvent {
 public:
  WheelEvent(Input& input, int delta) : CursorEvent(input), delta_(delta) {}
  int delta() const { return delta_; }

 private:
  int delta_;
};

class KeyboardEvent : public events::KeyboardEvent, public BasicEvent {
 public:
  explicit KeyboardEvent(Input& input) : BasicEvent(input), record_(std::make_unique<Record>()) {}
  bool is_key_down(int key) const { return input().is_key_down(key); }

 private:
  struct Record {};
  std::unique_ptr<Record> record_;
};

class KeyEvent : public KeyboardEvent {
 public:
  KeyEvent(Input& input, int key, bool repeat) : KeyboardEvent(input), key_(key), repeat_(repeat) {}
  int key() const { return key_; }
  bool is_repeat() const { return repeat_; }

 private:
  int key_;
  bool repeat_;
};

class KeyPressEvent : public KeyEvent {
 public:
  KeyPressEvent(Input& input, int key, bool repeat) : KeyEvent(input, key, repeat) {}
};

class KeyReleaseEvent : public KeyEvent {
 public:
  KeyReleaseEvent(Input& input, int key) : KeyEvent(input, key, false) {}
};

class CharEvent : public KeyboardEvent {
 public:
  // Only the low byte of the character is kept: texts are single-byte here.
  CharEvent(Input& input, int character, bool repeat)
      : KeyboardEvent(input), character_(character & 0xFF), repeat_(repeat) {}
  int character() const { return character_; }
  bool is_repeat() const { return repeat_; }

 private:
  int character_;
  bool repeat_;
};

}  // namespace corva::kite
