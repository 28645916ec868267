#pragma once

namespace Kite {

// Hears a slider's value, with the slider's id.
class SliderListener {
 public:
  virtual ~SliderListener() = default;
  virtual void SliderValueChanged(int id, double value) {
    (void)id;
    (void)value;
  }
};

}  // namespace Kite
