#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/Slider.hpp"

namespace corva::kite {

namespace impl {
class Listener;
}

// The engine's slider with its thumb and track pictures from the skin and a
// change callback in whole percent. It is an engine widget, not a Control:
// it lives in the engine widget container it was given.
class Slidebar : public Kite::Slider {
 public:
  // The images are not owned; either may be null.
  Slidebar(Kite::WidgetContainer& parent, Kite::Image* track, Kite::Image* thumb);
  // Raises the skin's image-not-found error without "<path>/thumb"; "<path>/track" may be missing.
  Slidebar(Kite::WidgetContainer& parent, const std::string& skin_path);
  ~Slidebar() override;

  void set_value_percent(int percent);
  int value_percent() const;
  // Called as the user moves the slider, with the value in percent.
  void set_on_change(std::function<void(int)> handler);

 private:
  friend class impl::Listener;
  struct Impl;
  void notify_change(double value);

  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::kite
