#pragma once

#include <memory>

#include "gui/renderers/RendererLink.hpp"

namespace corva::tidewell::logic {
class SharkBonus;
}

namespace corva::tidewell::gui {

// Developer aid: a red square on the shark while it may not scare anybody.
class SharkScareStateRendererLink : public RendererLink {
 public:
  explicit SharkScareStateRendererLink(const std::shared_ptr<logic::SharkBonus>& shark_bonus);
  ~SharkScareStateRendererLink() override;

  void on_update(float) override {}
  void on_draw(Kite::Graphics& g) override;

 private:
  std::weak_ptr<logic::SharkBonus> shark_bonus_;
};

}  // namespace corva::tidewell::gui
