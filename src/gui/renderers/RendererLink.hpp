#pragma once

#include "corva/kite/screens/BasicStatic.hpp"

namespace corva::tidewell::gui {

// A small non-interactive view of one logic object (a customer's mood, a
// lounge in use, the shark's hits), drawn by the renderer of its object
// under or over it and advanced by it. It follows its object weakly and does
// nothing once the object is gone.
class RendererLink : public kite::BasicStatic {
 public:
  RendererLink() = default;
  ~RendererLink() override = default;

  // Every link says how it advances.
  void on_update(float dt) override = 0;
};

}  // namespace corva::tidewell::gui
