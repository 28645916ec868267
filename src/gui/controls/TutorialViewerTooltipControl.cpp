/*
 * Sets one text up from two skin paths in the constructor and sizes the control around it; drawing
 * and reading then pass straight through to that text.
 */
#include "gui/controls/TutorialViewerTooltipControl.hpp"

#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/screens/TextSpot.hpp"

namespace corva::tidewell::gui {

struct TutorialViewerTooltipControl::Impl {
  kite::TextSpot text;
};

TutorialViewerTooltipControl::TutorialViewerTooltipControl(const std::string& content_path,
                                                           const std::string& action_path)
    : impl_(std::make_unique<Impl>()) {
  kite::Skin& skin = *kite::skin();
  const std::string description = content_path + "/description";
  kite::TextSpot& text = impl_->text;
  text.set_font(skin.font_by_id(description + "/font"));
  text.set_color(skin.color(description));
  text.set_position(skin.position(description));
  // The look and place come from the content path, but the size from the action's own node, so
  // actions can differ in width under one style.
  text.set_dimensions(kite::properties_skin()->dimensions(action_path + "/balloon/content"));
  text.set_text(skin.text(action_path + "/@label"));
  const math::Point2<int> at = text.position();
  const math::Dimensions2<int> size = text.dimensions();
  // Measured from the control's own origin: text at (10, 5) sized 200 by 40 gives a control of 210
  // by 45.
  set_dimensions({at.x + size.width, at.y + size.height});
}

TutorialViewerTooltipControl::~TutorialViewerTooltipControl() = default;

void TutorialViewerTooltipControl::on_draw(Kite::Graphics& g) { impl_->text.draw(&g); }

const std::wstring& TutorialViewerTooltipControl::text() const { return impl_->text.text(); }

}  // namespace corva::tidewell::gui
