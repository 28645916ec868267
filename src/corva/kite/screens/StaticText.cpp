#include "corva/kite/screens/StaticText.hpp"

#include "corva/kite/screens/TextSpot.hpp"
#include "corva/kite/screens/ToolkitHost.hpp"

namespace corva::kite {

struct StaticText::Appearing {
  TextSpot spot;
  bool appearing = false;
  int chars_per_step = 0;
  int shown = 0;
  int appearing_count = 0;
  float fraction = 0.0f;
  float accumulated = 0.0f;
  float step_time = 0.0f;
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
  text_->spot.set_dimensions(dimensions());
  text_->spot.fit_to_text();
  set_dimensions(text_->spot.dimensions());
}

void StaticText::set_appearance(int chars_per_step, float step_time) {
  text_->chars_per_step = chars_per_step;
  text_->step_time = step_time;
  text_->appearing = step_time != 0.0f;
  restart_appearance();
}

void StaticText::restart_appearance() {
  Appearing& a = *text_;
  if (!a.appearing) return;
  a.accumulated = 0.0f;
  a.fraction = 0.0f;
  a.shown = 0;
  a.appearing_count = a.chars_per_step;
  a.spot.set_appearing_chars(a.appearing_count, 0.0f);
  a.spot.set_shown_chars(0);
}

void StaticText::update_appearance(float dt) {
  Appearing& a = *text_;
  if (!a.appearing) return;
  a.accumulated += dt;
  while (a.step_time < a.accumulated) {
    a.accumulated -= a.step_time;
    a.shown += a.chars_per_step;
  }
  a.fraction = a.accumulated / a.step_time;
  a.spot.set_shown_chars(a.shown);
  a.spot.set_appearing_chars(a.appearing_count, a.fraction);
}

bool StaticText::is_complete() const { return text_->shown >= static_cast<int>(text_->spot.text().size()); }
int StaticText::shown_count() const { return text_->shown; }

void StaticText::show_all() {
  text_->shown = static_cast<int>(text_->spot.text().size());
  text_->spot.set_shown_chars(text_->shown);
}

void StaticText::load(const std::string& skin_path) {
  if (skin_path.empty()) return;
  ToolkitSkin& skin = toolkit_skin();
  const Dimensions size = skin.dimensions(skin_path);
  text_->spot.set_dimensions(size);
  set_dimensions(size);
  text_->spot.set_text(skin.text(skin_path));
  // A missing font only leaves the text undrawn.
  try {
    Kite::Font* font = skin.font_by_id(skin_path + "/font");
    if (font == nullptr) font = skin.find_font(skin_path + "/font");
    text_->spot.set_font(font);
  } catch (...) {
  }
  text_->spot.set_color(skin.color(skin_path));
}

}  // namespace corva::kite
