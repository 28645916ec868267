#pragma once

#include <functional>
#include <vector>

namespace corva::kite {

class BasicRadioButton;

// Ties radio buttons together so that checking one unchecks the one checked
// before, and reports the index of the newly checked button. The buttons
// belong to their parent controls and must outlive the group's use.
class BasicRadioGroup {
 public:
  BasicRadioGroup() = default;
  BasicRadioGroup(const BasicRadioGroup&) = delete;
  BasicRadioGroup& operator=(const BasicRadioGroup&) = delete;
  virtual ~BasicRadioGroup() = default;

  // Unchecks the button and takes over its select handler; null is ignored.
  void add(BasicRadioButton* button);
  void set_on_change(std::function<void(int)> handler);
  // Checks the button at index; an index outside the group does nothing.
  void select(int index);
  // -1 before any button was checked.
  int selected_index() const { return selected_; }
  void set_enabled(bool enabled);

 private:
  void on_button_selected(int index);

  std::vector<BasicRadioButton*> buttons_;
  std::function<void(int)> on_change_;
  int selected_ = -1;
};

}  // namespace corva::kite
