/*
 * Adds a caption to the base screen and draws it in the screen's own draw step.
 */
#include "gui/screens/BasicModalScreen.hpp"

#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/screens/ScreenControl.hpp"
#include "corva/kite/screens/TextSpot.hpp"
#include "corva/kite/screens/TextSpotProp.hpp"

namespace corva::tidewell::gui {

class BasicModalScreen::Impl {
 public:
  // Takes the owner's root control while the owner is still being constructed, which works because
  // its base class part is complete before impl_ is made.
  Impl(BasicModalScreen& owner, const std::string& caption_path)
      : caption(&owner.control(), caption_path, caption_path, kite::common_property_manager_id,
                kite::lang_property_manager_id) {}

  kite::TextSpotProp caption;
};

BasicModalScreen::BasicModalScreen(ScreenSystem& system, const std::string& skin_path)
    : BasicScreen(system, skin_path), impl_(std::make_unique<Impl>(*this, skin_path + "/caption")) {}

BasicModalScreen::~BasicModalScreen() = default;

void BasicModalScreen::on_draw(Kite::Graphics& g) {
  // The draw is skipped only when both sides are zero; a caption with one side left still gets the
  // call.
  const auto size = impl_->caption.spot().dimensions();
  if (size.width != 0 || size.height != 0) impl_->caption.spot().draw(&g);
}

}  // namespace corva::tidewell::gui
