#include "gui/common/RefusalLine.hpp"

#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/screens/StringSpot.hpp"

namespace corva::tidewell::gui {

namespace {

// Long enough to read the line after the click.
constexpr float shown_seconds = 3.0F;

}  // namespace

RefusalLine::RefusalLine(const std::string& skin_path) : kite::StaticString(skin_path) {
  kite::Skin& skin = *kite::properties_skin();
  set_position(skin.position(skin_path));
  set_dimensions(skin.dimensions(skin_path));
  set_input_transparent(true);
}

void RefusalLine::show(const std::string& text_path) {
  set_text(kite::skin()->text(text_path));
  // The spot takes the new text's size, in the middle of the line.
  spot().set_dimensions(text_dimensions());
  center_text();
  seconds_left_ = shown_seconds;
}

void RefusalLine::clear() {
  set_text(std::wstring());
  seconds_left_ = 0.0F;
}

void RefusalLine::advance(float seconds) {
  if (seconds_left_ > 0.0F && (seconds_left_ -= seconds) <= 0.0F) clear();
}

}  // namespace corva::tidewell::gui
