#pragma once

namespace corva::kite {

class TextSpot;

// The gradual appearance of a text spot's text: every step time the next
// characters per step become fully visible while the characters per step
// after them fade in, their alpha rising over the step. The shown count keeps
// growing past the text's length.
class GradualAppearance {
 public:
  // A step time of 0 or below shows the whole text at once.
  void set(int chars_per_step, float step_time);
  // Only while appearing: nothing shown, the first characters start to fade in.
  void restart(TextSpot& spot);
  void update(TextSpot& spot, float dt);
  void show_all(TextSpot& spot);
  bool is_complete(const TextSpot& spot) const;

  int shown_count() const { return shown_; }
  int chars_per_step() const { return chars_per_step_; }
  float step_time() const { return step_time_; }

 private:
  int chars_per_step_ = 0;
  float step_time_ = 0.0f;
  bool appearing_ = false;
  int shown_ = 0;
  int appearing_count_ = 0;
  float fraction_ = 0.0f;
  float accumulated_ = 0.0f;
};

}  // namespace corva::kite
