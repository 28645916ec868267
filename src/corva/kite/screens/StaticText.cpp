/*
 * Draws text through a text spot while a gradual appearance decides how much of it is shown. The
 * calls that restart, advance or complete the appearance are handed the spot, so the two are kept
 * together in one struct. set_text and set_appearance restart it, whereas load writes the skin's
 * text straight to the spot without a restart.
 */
#include "corva/kite/screens/StaticText.hpp"

#include "corva/kite/screens/GradualAppearance.hpp"
#include "corva/kite/screens/TextSpot.hpp"
#include "corva/kite/screens/ToolkitHost.hpp"

namespace corva::kite {

struct StaticText::Appearing {
  TextSpot spot;
  GradualAppearance appearance;
};

StaticText::StaticText() : text_(std::make_unique<Appearing>()) {}
StaticText::StaticText(Control& parent) : BasicStatic(parent, ""), text_(std::make_unique<Appearing>()) {}

StaticText::StaticText(const std::string& skin_path) : BasicStatic(skin_path), text_(std::make_unique<Appearing>()) {
  load(skin_path);
}

StaticText::StaticText(Control& parent, const std::string& skin_path)
    : BasicStatic(parent, skin_path), text_(std::make_unique<Appearing>()) {
  load(skin_path);
}

// Defined here because deleting through the unique_ptr needs the complete Appearing, which the
// header only declares.
StaticText::~StaticText() = default;

void StaticText::on_draw(Kite::Graphics& g) { text_->spot.draw(&g); }
void StaticText::on_resizing(Dimensions& dimensions) { text_->spot.set_dimensions(dimensions); }

void StaticText::set_text(const std::wstring& text) {
  text_->spot.set_text(text);
  restart_appearance();
}

void StaticText::set_font(Kite::Font* font) { text_->spot.set_font(font); }
void StaticText::set_color(const Kite::Color& color) { text_->spot.set_color(color); }
const std::wstring& StaticText::text() const { return text_->spot.text(); }
TextSpot& StaticText::spot() const { return text_->spot; }

void StaticText::fit_to_text() {
  // The fit starts from the control's size; without this line it would start from whatever size
  // the spot had last. The control then takes the fitted size.
  text_->spot.set_dimensions(dimensions());
  text_->spot.fit_to_text();
  set_dimensions(text_->spot.dimensions());
}

void StaticText::set_appearance(int chars_per_step, float step_time) {
  text_->appearance.set(chars_per_step, step_time);
  restart_appearance();
}

void StaticText::restart_appearance() { text_->appearance.restart(text_->spot); }
void StaticText::update_appearance(float dt) { text_->appearance.update(text_->spot, dt); }
bool StaticText::is_complete() const { return text_->appearance.is_complete(text_->spot); }
int StaticText::shown_count() const { return text_->appearance.shown_count(); }
void StaticText::show_all() { text_->appearance.show_all(text_->spot); }

void StaticText::load(const std::string& skin_path) {
  if (skin_path.empty()) return;
  ToolkitSkin& skin = toolkit_skin();
  const Dimensions size = skin.dimensions(skin_path);
  text_->spot.set_dimensions(size);
  set_dimensions(size);
  text_->spot.set_text(skin.text(skin_path));
  // A missing font only leaves the text undrawn.
  try {
    // If either lookup throws, the spot keeps the font it had and the colour below is still set.
    Kite::Font* font = skin.font_by_id(skin_path + "/font");
    if (font == nullptr) font = skin.find_font(skin_path + "/font");
    text_->spot.set_font(font);
  } catch (...) {
  }
  text_->spot.set_color(skin.color(skin_path));
}

}  // namespace corva::kite
