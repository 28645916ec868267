#pragma once

#include <memory>

#include "gui/desktop/view_creator_callbacks.hpp"

namespace corva::tidewell::core {
class DecorDescriptor;
}

namespace corva::tidewell::gui {

// Makes a DecorRenderer for every decor given and hands out the renderers
// and the decors' obstacles.
class DecorsViewCreator {
 public:
  DecorsViewCreator();
  ~DecorsViewCreator();
  DecorsViewCreator(const DecorsViewCreator&) = delete;
  DecorsViewCreator& operator=(const DecorsViewCreator&) = delete;

  void set_renderer_callback(RendererCallback callback);
  void set_obstacle_callback(ObstacleCallback callback);

  // A decor without an animation gets nothing.
  void create(const std::shared_ptr<core::DecorDescriptor>* decors, int count);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
