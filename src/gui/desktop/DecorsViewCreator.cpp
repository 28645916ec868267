/*
 * Makes the views of decors in one pass: each decor with an animation yields a new renderer and an
 * obstacle, both given straight to the callbacks and not kept here. Either callback may be unset,
 * which skips its half of the work.
 */
#include "gui/desktop/DecorsViewCreator.hpp"

#include <utility>

#include "core/AnimationRender.hpp"
#include "core/DecorDescriptor.hpp"
#include "core/data_paths.hpp"
#include "gui/renderers/DecorRenderer.hpp"
#include "gui/renderers/scene_drawing.hpp"

namespace corva::tidewell::gui {

struct DecorsViewCreator::Impl {
  void create_view(const std::shared_ptr<core::DecorDescriptor>& decor) const {
    // Checked first because the obstacle's corner below is derived from the animation's box.
    if (!decor->animation()) return;
    // Nothing is looked up for reuse, so a second create() with the same decors hands out a second
    // set of renderers.
    if (on_renderer) on_renderer(std::make_shared<DecorRenderer>(decor));
    if (on_obstacle) {
      on_obstacle(core::data_path(decor->obstacle_file()), decor->mirrored(),
                  obstacle_corner(local_box(decor->animation()), decor->position_ref()));
    }
  }

  RendererCallback on_renderer;
  ObstacleCallback on_obstacle;
};

DecorsViewCreator::DecorsViewCreator() : impl_(std::make_unique<Impl>()) {}

DecorsViewCreator::~DecorsViewCreator() = default;

void DecorsViewCreator::set_renderer_callback(RendererCallback callback) { impl_->on_renderer = std::move(callback); }

void DecorsViewCreator::set_obstacle_callback(ObstacleCallback callback) { impl_->on_obstacle = std::move(callback); }

void DecorsViewCreator::create(const std::shared_ptr<core::DecorDescriptor>* decors, int count) {
  for (int i = 0; i < count; ++i) impl_->create_view(decors[i]);
}

}  // namespace corva::tidewell::gui
