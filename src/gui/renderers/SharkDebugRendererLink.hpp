#pragma once

#include <memory>

#include "gui/renderers/RendererLink.hpp"

namespace corva::tidewell::logic {
class Customer;
}

namespace corva::tidewell::gui {

// Developer aid: a line from a customer to the shark that has chosen it, in
// the colour the logic gave the pair.
class SharkDebugRendererLink : public RendererLink {
 public:
  explicit SharkDebugRendererLink(const std::shared_ptr<logic::Customer>& customer);
  ~SharkDebugRendererLink() override;

  void on_update(float) override {}
  void on_draw(Kite::Graphics& g) override;

 private:
  std::weak_ptr<logic::Customer> customer_;
};

}  // namespace corva::tidewell::gui
