/*
 * Turns a sprites list into renderers and obstacles. create() makes no view itself: it loads the
 * list, whose change callback runs create_views, which passes its results to the two callbacks.
 * Those should therefore be set before create().
 */
#include "gui/desktop/SpritesViewCreator.hpp"

#include <utility>

#include "core/SpritesDescriptor.hpp"
#include "core/data_paths.hpp"
#include "gui/renderers/SpriteRenderer.hpp"
#include "gui/renderers/scene_drawing.hpp"

namespace corva::tidewell::gui {

struct SpritesViewCreator::Impl {
  explicit Impl(std::shared_ptr<core::SpritesDescriptor> sprites) : descriptor(std::move(sprites)) {}

  void create_views() const {
    for (int i = 0; i < descriptor->n_sprites(); ++i) {
      const auto sprite = descriptor->sprite_descriptor(static_cast<std::size_t>(i));
      // A sprite with only a runtime name gets through, so the animation handed to local_box below
      // may be empty.
      if (!sprite->animation() && sprite->runtime_name().empty()) continue;
      // Each run makes new renderers and keeps none of them here.
      if (on_renderer) on_renderer(std::make_shared<SpriteRenderer>(sprite));
      if (on_obstacle) {
        on_obstacle(core::data_path(sprite->obstacle_file()), sprite->mirrored(),
                    obstacle_corner(local_box(sprite->animation()), sprite->position()));
      }
    }
  }

  RendererCallback on_renderer;
  ObstacleCallback on_obstacle;
  std::shared_ptr<core::SpritesDescriptor> descriptor;
};

SpritesViewCreator::SpritesViewCreator(std::shared_ptr<core::SpritesDescriptor> descriptor)
    : impl_(std::make_shared<Impl>(std::move(descriptor))) {
  // Impl owns the list and the list holds this callback, so a shared pointer here would close a
  // cycle and keep both alive.
  std::weak_ptr<Impl> creator = impl_;
  impl_->descriptor->set_on_change([creator] {
    // The locked pointer keeps Impl alive until create_views returns.
    if (const auto alive = creator.lock()) alive->create_views();
  });
}

SpritesViewCreator::SpritesViewCreator(const std::string& manager_id, const std::string& holder_name,
                                       const core::SpriteSubstitutions& parameters)
    : SpritesViewCreator(std::make_shared<core::SpritesDescriptor>(manager_id, holder_name, parameters)) {}

SpritesViewCreator::~SpritesViewCreator() = default;

void SpritesViewCreator::set_renderer_callback(RendererCallback callback) {
  impl_->on_renderer = std::move(callback);
}

void SpritesViewCreator::set_obstacle_callback(ObstacleCallback callback) {
  impl_->on_obstacle = std::move(callback);
}

void SpritesViewCreator::create() { impl_->descriptor->load(); }

const std::shared_ptr<core::SpritesDescriptor>& SpritesViewCreator::descriptor() const { return impl_->descriptor; }

}  // namespace corva::tidewell::gui
