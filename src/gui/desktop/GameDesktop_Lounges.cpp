#include <string>

#include "corva/kite/gui/Skin.hpp"
#include "gui/desktop/GameDesktop_Impl_.hpp"
#include "gui/renderers/ItemsRemovalAnimationRenderer.hpp"
#include "gui/renderers/OpenLoungesReminderRenderer.hpp"
#include "gui/renderers/OpenLoungesRenderer.hpp"
#include "gui/common/text_params.hpp"

namespace corva::tidewell::gui {

namespace {

const std::string trash_pictures = "root/game/trash-on-lounge";

}  // namespace

void GameDesktop::Impl_::create_open_lounges_renderer() { add_renderer(std::make_shared<OpenLoungesRenderer>(game)); }

// The trash pictures' strips are read now, so that a fault in them stops the
// level before it starts rather than when the first litter is cleaned.
void GameDesktop::Impl_::create_items_removal_renderer() {
  const auto removal = std::make_shared<ItemsRemovalAnimationRenderer>(item_system);
  kite::Skin& skin = *kite::properties_skin();
  const int pictures = skin.float_value_or(trash_pictures, "n_images", 0);
  const std::string mask = skin.value(trash_pictures, "file_mask", "");
  for (int number = 0; number < pictures; ++number) {
    TextParams params;
    set_text_param_int(params, "%number%", number);
    removal->prepare(apply_text_params(mask, params));
  }
  add_renderer(removal);
}

void GameDesktop::Impl_::create_lounges_reminder() {
  lounges_reminder = std::make_shared<OpenLoungesReminderRenderer>(game);
  lounges_reminder->set_on_remind([this] { on_open_lounge_reminder(); });
  add_renderer(lounges_reminder);
  add_listener(lounges_reminder);
}

}  // namespace corva::tidewell::gui
