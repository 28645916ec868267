#pragma once

namespace corva::tidewell::gui {

// A random sequence apart from the game's, for effects that only some
// displays show: while an Entered scope lives, the thread's random draws
// come from this sequence, and the game's sequence resumes where it was when
// the scope ends. Seeded with 1, like the game's.
class OwnRandomSequence {
 public:
  class Entered {
   public:
    explicit Entered(OwnRandomSequence& sequence);
    ~Entered();
    Entered(const Entered&) = delete;
    Entered& operator=(const Entered&) = delete;

   private:
    OwnRandomSequence& sequence_;
    unsigned outer_state_;
  };

  Entered enter() { return Entered(*this); }

 private:
  unsigned state_ = 1;
};

}  // namespace corva::tidewell::gui
