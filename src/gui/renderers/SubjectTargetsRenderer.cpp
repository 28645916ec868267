/*
 * Marks the targets of a trajectory controller with their numbers, each on the same background
 * image. update polls the number of targets and, when it differs from the last one, has the
 * markers built anew. draw does not ask the controller, so the positions shown are those read at
 * the last rebuild.
 */
#include "gui/renderers/SubjectTargetsRenderer.hpp"

#include <string>
#include <vector>

#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/screens/ImageSpot.hpp"
#include "corva/kite/screens/StringSpot.hpp"
#include "engine/MemoryImage.hpp"
#include "gui/characters/SubjectTrajectoryControllerBase.hpp"

namespace corva::tidewell::gui {

namespace {

const std::string skin_root = "root/game/subject-targets-renderer";

}  // namespace

struct SubjectTargetsRenderer::Impl {
  // Shared ownership: the controller stays alive until another one is set or this renderer goes.
  std::shared_ptr<SubjectTrajectoryControllerBase> controller;
  int count = 0;
  std::vector<std::shared_ptr<kite::StringSpot>> markers;
  kite::ImageSpot background;

  Impl() {
    kite::Skin* skin = kite::properties_skin();
    const auto image = skin ? skin->node_image(skin_root + "/background") : nullptr;
    background.set_image(image);
    if (image) background.set_dimensions({image->GetWidth(), image->GetHeight()});
  }

  // Without the marker font there is nothing to measure or show.
  void rebuild() {
    // Clearing comes before the font test, so that a missing font leaves no outdated markers
    // behind.
    markers.clear();
    kite::Skin* skin = kite::properties_skin();
    Kite::Font* font = skin ? skin->font_by_id(skin_root + "/marker/font") : nullptr;
    // update has already stored the new count, so the markers are tried again only when it next
    // changes.
    if (!font) return;
    // count must not be negative, as the cast would turn it into a huge size.
    markers.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
      const math::Point2<int> target = controller->target(i);
      auto marker = std::make_shared<kite::StringSpot>();
      marker->set_font(font);
      marker->set_color(skin->color(skin_root + "/marker"));
      marker->set_text(std::to_wstring(i + 1));
      // Measured only after font and text are set, since it depends on both. A text of 15 by 20
      // for the target (100, 50) is placed at (93, 40).
      const auto size = marker->text_dimensions();
      marker->set_position({target.x - size.width / 2, target.y - size.height / 2});
      marker->set_dimensions(size);
      markers.push_back(marker);
    }
  }
};

SubjectTargetsRenderer::SubjectTargetsRenderer() : BasicRenderer(overlay_layer), impl_(std::make_unique<Impl>()) {}

SubjectTargetsRenderer::~SubjectTargetsRenderer() = default;

void SubjectTargetsRenderer::set_controller(const std::shared_ptr<SubjectTrajectoryControllerBase>& controller) {
  impl_->controller = controller;
}

void SubjectTargetsRenderer::update(float) {
  if (!impl_->controller) return;
  const int count = impl_->controller->targets_count();
  // The stored count starts at 0, so nothing is built before the first target; a return to 0
  // rebuilds to an empty list.
  if (count == impl_->count) return;
  impl_->count = count;
  impl_->rebuild();
}

void SubjectTargetsRenderer::draw(Kite::Graphics& g) {
  const auto background = impl_->background.dimensions();
  for (const auto& marker : impl_->markers) {
    const auto position = marker->position();
    const auto size = marker->dimensions();
    // Undoes the centring done in rebuild with the same integer halves, so odd sizes lead back to
    // the exact target: 93 + 15 / 2 is 100.
    const math::Point2<int> centre{position.x + size.width / 2, position.y + size.height / 2};
    // One spot serves all markers, so it is moved and drawn for each, before the number that lies
    // on top.
    impl_->background.set_position({centre.x - background.width / 2, centre.y - background.height / 2});
    impl_->background.draw(&g);
    marker->draw(&g);
  }
}

}  // namespace corva::tidewell::gui
