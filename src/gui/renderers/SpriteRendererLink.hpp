#pragma once

#include <memory>
#include <string>

#include "gui/renderers/RendererLink.hpp"

namespace corva::tidewell::logic {
class Subject;
}

namespace corva::tidewell::gui {

// An additional sprite over a customer during a special action: one looping
// frame animation per direction the properties give a "path" for, the one of
// the direction the customer walks in drawn at its position plus the
// direction's "offset". The others keep their time until they show again.
class SpriteRendererLink : public RendererLink {
 public:
  // root: the property group, in the manager "customer-special-actions",
  // whose children are named after the directions.
  SpriteRendererLink(const std::shared_ptr<logic::Subject>& subject, const std::string& root);
  ~SpriteRendererLink() override;

  // No direction has a sprite.
  bool is_empty() const;

  void on_update(float dt) override;
  void on_draw(Kite::Graphics& g) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
