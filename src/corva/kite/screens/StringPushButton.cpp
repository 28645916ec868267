/*
 * Keeps the label rendered ahead of time as four pictures, one per state, so that drawing just
 * copies the one that fits. The setters store their value and go through rebuild(), which renders
 * the whole set, resizes the button and asks for a redraw; until there is a normal font it returns
 * at once and the values simply wait. A state change renders nothing: it points current_ at
 * another entry of pictures_. That pointer owns nothing, so code that replaces the pictures must
 * set it again.
 */
#include "corva/kite/screens/StringPushButton.hpp"

#include <algorithm>

#include "corva/kite/screens/ToolkitHost.hpp"
#include "engine/Font.hpp"
#include "engine/Graphics.hpp"
#include "engine/MemoryImage.hpp"

namespace corva::kite {

StringPushButton::StringPushButton(Control& parent, const std::string& skin_path, const std::string& style_path,
                                   const std::string& label_path)
    : StateChangeButton(parent, skin_path) {
  read_skin(skin_path, style_path, label_path);
}

StringPushButton::~StringPushButton() = default;

void StringPushButton::read_skin(const std::string& skin_path, const std::string& style_path,
                                 const std::string& label_path) {
  ToolkitSkin& skin = toolkit_skin();
  set_position(skin.position(skin_path));
  // The back picture and the label's place are stored before the first setter runs, because
  // set_font() below already sizes the button from them.
  back_image_ = skin.node_image(skin_path + "/back-image");
  if (back_image_) label_position_ = skin.position(skin_path + "/label");
  set_font(skin.font(style_path + "/font"));
  set_active_font(skin.find_font(style_path + "/active_font"));
  set_disabled_font(skin.find_font(style_path + "/disabled_font"));
  set_normal_color(skin.color(style_path + "/normal"));
  set_active_color(skin.color(style_path + "/active"));
  set_disabled_color(skin.color(style_path + "/disabled"));
  // Without the attribute the scale stays at its default of 0.95.
  if (skin.attribute_exist(style_path, "on_select_scale")) {
    set_on_select_scale(skin.float_variator_or(style_path, "on_select_scale", on_select_scale_));
  }
  // The second call replaces the first label whatever it holds, so the text at the label path is
  // the one that stays.
  set_label(skin.text(skin_path + "/@label"));
  set_label(skin.text(label_path + "/@label"));
}

void StringPushButton::on_draw(Kite::Graphics& g) {
  if (back_image_) g.DrawImage(back_image_.get(), 0, 0);
  Kite::MemoryImage* picture = current_;
  // Being disabled is checked at each draw and wins over current_, which therefore need not follow
  // it.
  if (!is_enabled() && pictures_[state_disabled]) picture = pictures_[state_disabled].get();
  if (picture != nullptr) g.DrawImage(picture, label_position_.x, label_position_.y);
}

void StringPushButton::set_font(Kite::Font* font) {
  font_ = font;
  rebuild();
}

void StringPushButton::set_active_font(Kite::Font* font) {
  active_font_ = font;
  rebuild();
}

void StringPushButton::set_disabled_font(Kite::Font* font) {
  disabled_font_ = font;
  rebuild();
}

void StringPushButton::set_label(const std::wstring& label) {
  label_ = label;
  rebuild();
}

void StringPushButton::set_normal_color(const Kite::Color& color) {
  normal_color_ = color;
  rebuild();
}

void StringPushButton::set_active_color(const Kite::Color& color) {
  active_color_ = color;
  rebuild();
}

void StringPushButton::set_disabled_color(const Kite::Color& color) {
  disabled_color_ = color;
  rebuild();
}

void StringPushButton::set_on_select_scale(float scale) {
  on_select_scale_ = scale;
  rebuild();
}

// A state outside 0 to 3 throws std::out_of_range.
Kite::MemoryImage* StringPushButton::picture(int state) const { return pictures_.at(state).get(); }

void StringPushButton::rebuild() {
  if (font_ == nullptr) return;
  // All the pictures take the label's size in the normal font, so a change of state does not
  // change the button's size.
  const int width = font_->StringWidth(label_);
  const int height = font_->GetHeight();
  pictures_[state_normal] = render_label(font_, normal_color_, width, height);
  pictures_[state_active] = render_label(active_font_ != nullptr ? active_font_ : font_, active_color_, width, height);
  pictures_[state_disabled] =
      render_label(disabled_font_ != nullptr ? disabled_font_ : font_, disabled_color_, width, height);
  // Made from the active picture, so it has to follow that one.
  pictures_[state_selected] = shrink_about_centre(*pictures_[state_active], on_select_scale_);
  set_dimensions(size_with_back({width, height}));
  // The assignments above destroyed the picture current_ pointed to. The button shows its normal
  // look until the next state change.
  current_ = pictures_[state_normal].get();
  request_redraw();
}

// The label's picture at its place, and the back picture at the corner:
// the button covers both.
Control::Dimensions StringPushButton::size_with_back(const Dimensions& label) const {
  // A 80 x 20 label at (10, 5) needs 90 x 25; on a 120 x 40 back picture the button becomes 120 x
  // 40.
  Dimensions size{label_position_.x + label.width, label_position_.y + label.height};
  if (back_image_) {
    size.width = std::max(size.width, back_image_->GetWidth());
    size.height = std::max(size.height, back_image_->GetHeight());
  }
  return size;
}

std::unique_ptr<Kite::MemoryImage> StringPushButton::render_label(Kite::Font* font, const Kite::Color& color,
                                                                  int width, int height) const {
  auto picture = std::make_unique<Kite::MemoryImage>();
  picture->Create(width, height);
  Kite::Graphics g(picture.get());
  g.SetFont(font);
  g.SetColor(color);
  // Every state shares the normal font's baseline so the label does not jump.
  g.DrawString(label_, 0, font_->GetAscent());
  return picture;
}

void StringPushButton::on_state_changed(ButtonChange change) {
  // Before a font is set the entry is null, and on_draw() then leaves the label out.
  current_ = pictures_[push_button_look(change, *this)].get();
  request_redraw();
}

}  // namespace corva::kite
