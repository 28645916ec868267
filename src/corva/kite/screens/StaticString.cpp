/*
 * Draws a text through a string spot that holds the text, font and colour, with the control mostly
 * forwarding to it. The values come from the skin in load or later from the setters. Each
 * constructor puts the spot at the control's origin, and center_text moves it from there.
 */
#include "corva/kite/screens/StaticString.hpp"

#include "corva/kite/screens/StringSpot.hpp"
#include "corva/kite/screens/ToolkitHost.hpp"

namespace corva::kite {

StaticString::StaticString() : spot_(std::make_unique<StringSpot>()) { spot_->set_position({0, 0}); }

StaticString::StaticString(Control& parent) : BasicStatic(parent, ""), spot_(std::make_unique<StringSpot>()) {
  spot_->set_position({0, 0});
}

StaticString::StaticString(const std::string& skin_path)
    : BasicStatic(skin_path), spot_(std::make_unique<StringSpot>()) {
  spot_->set_position({0, 0});
  load(skin_path);
}

StaticString::StaticString(Control& parent, const std::string& skin_path)
    : BasicStatic(parent, skin_path), spot_(std::make_unique<StringSpot>()) {
  spot_->set_position({0, 0});
  load(skin_path);
}

StaticString::~StaticString() = default;

void StaticString::on_draw(Kite::Graphics& g) { spot_->draw(&g); }

void StaticString::on_resizing(Dimensions&) { spot_->set_dimensions(spot_->text_dimensions()); }

void StaticString::set_text(const std::wstring& text) { spot_->set_text(text); }
void StaticString::set_font(Kite::Font* font) { spot_->set_font(font); }
void StaticString::set_color(const Kite::Color& color) { spot_->set_color(color); }
Kite::Font* StaticString::font() const { return spot_->font(); }
Control::Dimensions StaticString::text_dimensions() const { return spot_->text_dimensions(); }

void StaticString::center_text() {
  // Makes the position the text's centre, then changes only x: a control 101 wide gives 50, and y
  // stays. Resizing does not repeat this, so the text must be centred again after a change of
  // width.
  spot_->center_on_position();
  spot_->set_position({dimensions().width / 2, spot_->position().y});
}

void StaticString::load(const std::string& skin_path) {
  if (skin_path.empty()) return;
  ToolkitSkin& skin = toolkit_skin();
  spot_->set_dimensions(dimensions());
  spot_->set_text(skin.text(skin_path));
  // The lookup by id comes first; the second one, with the same key, runs only when that gives
  // null.
  Kite::Font* font = skin.font_by_id(skin_path + "/font");
  if (font == nullptr) {
    // A missing font only leaves the text undrawn.
    try {
      font = skin.font(skin_path + "/font");
    } catch (...) {
      font = nullptr;
    }
  }
  spot_->set_font(font);
  spot_->set_color(skin.color(skin_path));
}

}  // namespace corva::kite
