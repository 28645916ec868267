/*
 * Loads one animation render for each zone value up front and keeps a pointer to the one in use.
 * zone_changed moves that pointer, while update and draw reach only the render it names, so the
 * animations of the other zones stand still.
 */
#include "gui/controllers/MiniGameZoneClickSequenceRenderer.hpp"

#include <map>

#include "animation/AnimationRender.hpp"
#include "corva/enum_arithmetics.hpp"
#include "gui/controllers/MiniGameZoneClickId.hpp"

namespace corva::tidewell::gui {

struct MiniGameZoneClickSequenceRenderer::Impl {
  std::map<int, std::shared_ptr<kite::a3d::AnimationRender>> renders;
  std::shared_ptr<kite::a3d::AnimationRender> current_render;
  // Handed to every load_render call and kept as long as the renders.
  Holders holders;
};

MiniGameZoneClickSequenceRenderer::MiniGameZoneClickSequenceRenderer(const std::string& path)
    : impl_(std::make_unique<Impl>()) {
  // The loop begins at bad, so that value gets an entry too. Keys are the integer values, the form
  // in which zone_changed receives a zone.
  for (auto zone = MiniGameZoneClickId::bad; zone < enum_end(zone); increment_enum(zone))
    impl_->renders[static_cast<int>(zone)] = load_render(path + "/" + name_of(zone), impl_->holders);
}

MiniGameZoneClickSequenceRenderer::~MiniGameZoneClickSequenceRenderer() = default;

void MiniGameZoneClickSequenceRenderer::update(float dt) {
  if (impl_->current_render) impl_->current_render->update(dt);
}

void MiniGameZoneClickSequenceRenderer::draw(Kite::Graphics* g) {
  if (impl_->current_render) impl_->current_render->render(*g);
}

void MiniGameZoneClickSequenceRenderer::zone_changed(int, int current) {
  const auto found = impl_->renders.find(current);
  // A value without an entry clears the pointer, so the previous zone's animation does not stay on
  // screen.
  impl_->current_render = found == impl_->renders.end() ? nullptr : found->second;
  // Every entry into a zone plays its animation from the beginning.
  if (impl_->current_render) impl_->current_render->set_time(0.0f);
}

const kite::a3d::AnimationRender* MiniGameZoneClickSequenceRenderer::current_render() const {
  return impl_->current_render.get();
}

}  // namespace corva::tidewell::gui
