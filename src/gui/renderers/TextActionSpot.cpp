/*
 * Shows a skin text whose place and opacity follow the action spot it derives from. Font, colour
 * and text come from one skin path at construction. on_update then copies the position into the
 * text and on_alpha_changed the alpha.
 */
#include "gui/renderers/TextActionSpot.hpp"

#include "corva/Exception.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/screens/StringSpot.hpp"

namespace corva::tidewell::gui {

namespace {

kite::Skin& language_skin() {
  kite::Skin* skin = kite::skin();
  if (skin == nullptr) raise_runtime_error(CORVA_HERE, "The language skin has not been created");
  return *skin;
}

}  // namespace

TextActionSpot::TextActionSpot(const std::string& skin_path) : text_(std::make_unique<kite::StringSpot>()) {
  kite::Skin& skin = language_skin();
  // The font goes in before set_text, which measures the text to size its box.
  text_->set_font(skin.font_by_id(skin_path + "/font"));
  text_->set_color(skin.color(skin_path));
  set_text(skin.text(skin_path));
}

TextActionSpot::~TextActionSpot() = default;

void TextActionSpot::set_text(const std::wstring& text) {
  text_->set_text(text);
  text_->set_dimensions(text_->text_dimensions());
}

const std::wstring& TextActionSpot::text() const { return text_->text(); }

math::Dimensions2<int> TextActionSpot::text_dimensions() const { return text_->text_dimensions(); }

void TextActionSpot::on_draw(Kite::Graphics* g) { text_->draw(g); }

bool TextActionSpot::on_update(float dt) {
  // The base goes first, so that the position copied below already includes this step.
  ActionSpotBase::on_update(dt);
  text_->set_position(position());
  return true;
}

void TextActionSpot::on_alpha_changed() {
  Kite::Color color = text_->color();
  // Replaces the alpha of the skin colour, truncating: 0.5 gives 127.
  color.alpha = static_cast<int>(alpha() * 255.0f);
  text_->set_color(color);
}

}  // namespace corva::tidewell::gui
