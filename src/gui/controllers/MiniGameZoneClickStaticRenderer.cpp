/*
 * Loads a single render in the constructor and passes each update and draw straight to it, since
 * zone changes have no effect here.
 */
#include "gui/controllers/MiniGameZoneClickStaticRenderer.hpp"

#include "animation/AnimationRender.hpp"

namespace corva::tidewell::gui {

struct MiniGameZoneClickStaticRenderer::Impl {
  std::shared_ptr<kite::a3d::AnimationRender> render;
  Holders holders;
};

MiniGameZoneClickStaticRenderer::MiniGameZoneClickStaticRenderer(const std::string& path)
    : impl_(std::make_unique<Impl>()) {
  impl_->render = load_render(path, impl_->holders);
}

MiniGameZoneClickStaticRenderer::~MiniGameZoneClickStaticRenderer() = default;

// No null check here or in draw: both rely on load_render giving a render even when no animation
// loads.
void MiniGameZoneClickStaticRenderer::update(float dt) { impl_->render->update(dt); }

void MiniGameZoneClickStaticRenderer::draw(Kite::Graphics* g) { impl_->render->render(*g); }

void MiniGameZoneClickStaticRenderer::zone_changed(int, int) {}

}  // namespace corva::tidewell::gui
