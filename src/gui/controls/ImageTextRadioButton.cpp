#include "gui/controls/ImageTextRadioButton.hpp"

#include <utility>

#include "core/data_paths.hpp"
#include "corva/kite/KitePropertyHolder.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "engine/Font.hpp"
#include "engine/Graphics.hpp"
#include "engine/MemoryImage.hpp"
#include "engine/Rect.hpp"
#include "engine/Transform.hpp"
#include "gui/controls/perk_view_support.hpp"
#include "gui/common/CheckButtonState.hpp"

namespace corva::tidewell::gui {

namespace {

// The caption of the text in the font and colour, its baseline at the font's
// ascent.
std::shared_ptr<Kite::MemoryImage> rendered_text(Kite::Font& font, const std::wstring& text,
                                                 const Kite::Color& color) {
  auto image = std::make_shared<Kite::MemoryImage>();
  image->Create(font.StringWidth(text), font.GetHeight());
  Kite::Graphics g(image.get());
  font.DrawString(&g, 0, font.GetAscent(), text, color, Kite::Rect(0, 0, image->GetWidth(), image->GetHeight()));
  return image;
}

// The same picture scaled about its centre, cropped to its own size.
std::shared_ptr<Kite::MemoryImage> scaled_about_centre(Kite::MemoryImage& source, float scale) {
  auto image = std::make_shared<Kite::MemoryImage>();
  image->Create(source.GetWidth(), source.GetHeight());
  Kite::Graphics g(image.get());
  Kite::Transform transform;
  transform.Scale(scale, scale);
  g.DrawImageTransform(&source, transform, static_cast<float>(source.GetWidth()) * 0.5F,
                       static_cast<float>(source.GetHeight()) * 0.5F);
  return image;
}

}  // namespace

struct ImageTextRadioButton::Impl {
  ImageTextRadioButton& owner;
  std::string path;
  std::string manager_id;
  std::shared_ptr<Kite::MemoryImage> caption;
  std::shared_ptr<Kite::MemoryImage> button_image;  // shared with the skin's cache
  int caption_offset_x = 0;
  int caption_offset_y = 0;
  std::string state_name;
  // The button still counts as pressed while its release is handled.
  bool releasing = false;

  Impl(ImageTextRadioButton& button, std::string skin_path, std::string manager)
      : owner(button), path(std::move(skin_path)), manager_id(std::move(manager)) {
    kite::KitePropertyHolder text(path + "/text", manager_id);
    const auto offset = text.get_point("offset", {0, 0});
    caption_offset_x = offset.x;
    caption_offset_y = offset.y;
    rebuild();
  }

  std::string checked_part() const { return owner.is_checked() ? "checked" : "unchecked"; }

  std::string visual_state_name() const {
    // "disabled", else "selected" while pressed, else "normal-active" under
    // the cursor, else "normal".
    CheckButtonState state;
    state.disabled = !owner.is_enabled();
    state.selected = owner.is_pressed() && !releasing;
    state.active = !state.selected && owner.is_activated();
    state.interactive = state.active;
    return check_button_state_name(state);
  }

  void rebuild() {
    state_name = visual_state_name();
    load_button_image();
    build_caption();
  }

  void load_button_image() {
    kite::KitePropertyHolder holder(path + "/button/" + checked_part(), manager_id);
    const std::string file = with_variable(holder.value_text("path", ""), "%state%", state_name);
    button_image = file.empty() ? nullptr : kite::skin()->get_image(core::data_path(file));
  }

  void build_caption() {
    kite::KitePropertyHolder style(path + "/text/" + checked_part() + "/" + state_name, manager_id);
    caption = nullptr;
    Kite::Font* font = kite::skin()->find_font(style.value_text("font", ""));
    if (font == nullptr) return;
    caption = rendered_text(*font, kite::skin()->text(path), style.get_color("color", {255, 255, 255, 255}));
    const float scale = style.get_float("scale", 1.0F);
    if (scale != 1.0F) caption = scaled_about_centre(*caption, scale);
  }

  void draw(Kite::Graphics& g) {
    const auto size = owner.dimensions();
    if (button_image) g.DrawImage(button_image.get(), 0, 0, size.width, size.height);
    if (caption) g.DrawImage(caption.get(), caption_offset_x, caption_offset_y);
  }
};

ImageTextRadioButton::ImageTextRadioButton(kite::Control& parent, const std::string& skin_path,
                                           const std::string& manager_id)
    : BasicRadioButton(parent, skin_path), impl_(std::make_unique<Impl>(*this, skin_path, manager_id)) {}

ImageTextRadioButton::~ImageTextRadioButton() = default;

void ImageTextRadioButton::on_draw(Kite::Graphics& g) { impl_->draw(g); }

void ImageTextRadioButton::on_pressed() {
  BasicRadioButton::on_pressed();
  impl_->rebuild();
}

void ImageTextRadioButton::on_released() {
  impl_->releasing = true;
  BasicRadioButton::on_released();
  impl_->rebuild();
  impl_->releasing = false;
}

void ImageTextRadioButton::on_activated() {
  BasicRadioButton::on_activated();
  impl_->rebuild();
}

void ImageTextRadioButton::on_deactivated() {
  BasicRadioButton::on_deactivated();
  impl_->rebuild();
}

void ImageTextRadioButton::on_enabled_changed() {
  BasicRadioButton::on_enabled_changed();
  impl_->rebuild();
}

void ImageTextRadioButton::on_checked() {
  BasicRadioButton::on_checked();
  impl_->rebuild();
}

void ImageTextRadioButton::on_unchecked() {
  BasicRadioButton::on_unchecked();
  impl_->rebuild();
}

std::string ImageTextRadioButton::visual_state_name() const { return impl_->state_name; }

Kite::Image* ImageTextRadioButton::button_image() const { return impl_->button_image.get(); }

Kite::Image* ImageTextRadioButton::caption() const { return impl_->caption.get(); }

}  // namespace corva::tidewell::gui
