#pragma once

#include <memory>
#include <vector>

#include "corva/kite/screens/StateChangeButton.hpp"

namespace corva::kite {

namespace a3d {
class Animation;
}

// A button drawn by one animation per state (by state_index), all on one
// clock that only advance moves; optionally every state change puts the
// clock back to 0 so that each state's animation starts from its beginning.
class Animation3dButton : public StateChangeButton {
 public:
  Animation3dButton();
  // Reads nothing from the skin.
  explicit Animation3dButton(Control& parent);
  ~Animation3dButton() override;

  bool is_layout_editable() override { return true; }
  void on_draw(Kite::Graphics& g) override;

  // Grows the list as needed; an empty animation draws nothing in that state.
  void set_state_animation(int index, std::shared_ptr<a3d::Animation> animation);
  void set_reset_time_on_state_change(bool reset);
  void advance(float seconds);

  float clock() const { return clock_; }
  // The animation of the current state, or empty.
  std::shared_ptr<a3d::Animation> current_animation() const;

 protected:
  void on_state_changed(ButtonChange change) override;

 private:
  std::vector<std::shared_ptr<a3d::Animation>> animations_;  // by state index
  float clock_ = 0.0F;
  bool reset_on_state_change_ = false;
};

}  // namespace corva::kite
