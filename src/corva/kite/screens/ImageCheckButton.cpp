/*
 * Keeps eight skin pictures, four per checked state, and draws the one that fits the button. The
 * press, release and hover handlers call the base class first, then pick a picture through
 * image_of and store it with show, which asks for a redraw. A release over the button goes through
 * set_checked, which flips the state, swaps the picture and calls the handler. The disabled
 * picture is chosen at drawing time instead.
 */
#include "corva/kite/screens/ImageCheckButton.hpp"

#include <array>
#include <utility>

#include "corva/kite/screens/ToolkitHost.hpp"
#include "engine/Graphics.hpp"

namespace corva::kite {

namespace {

// Indexed by Look in the constructor, so the order here must match that enum.
constexpr const char* look_names[] = {"/normal",         "/active",         "/selected",         "/disabled",
                                      "/checked-normal", "/checked-active", "/checked-selected", "/checked-disabled"};
constexpr int checked_offset = ImageCheckButton::look_checked_normal;

}  // namespace

struct ImageCheckButton::Impl {
  std::array<Kite::Image*, 8> images{};
  Kite::Image* current = nullptr;
  bool checked = false;
  std::function<void(bool)> on_toggle;
};

ImageCheckButton::ImageCheckButton(Control& parent, const std::string& skin_path)
    : BasicButton(parent, skin_path), impl_(std::make_unique<Impl>()) {
  ToolkitSkin& skin = toolkit_skin();
  for (int look = look_normal; look <= look_checked_disabled; ++look)
    impl_->images[static_cast<std::size_t>(look)] = skin.find_image(skin_path + look_names[look]);
  impl_->current = impl_->images[look_normal];
}

ImageCheckButton::~ImageCheckButton() = default;

// Relies on button states being numbered 0 to 3 in the order of the first four looks: state 1
// while checked gives 1 + 4 = 5, look_checked_active.
Kite::Image* ImageCheckButton::image_of(int state) const {
  return impl_->images[static_cast<std::size_t>(state + (impl_->checked ? checked_offset : 0))];
}

void ImageCheckButton::show(Kite::Image* image) {
  impl_->current = image;
  request_redraw();
}

void ImageCheckButton::on_draw(Kite::Graphics& g) {
  Kite::Image* disabled = image_of(state_disabled);
  // The stored picture is left alone while disabled, so it is back once the button is enabled; a
  // missing disabled picture falls back to it.
  Kite::Image* image = !is_enabled() && disabled != nullptr ? disabled : impl_->current;
  if (image != nullptr) g.DrawImage(image, 0, 0);
}

void ImageCheckButton::on_pressed() {
  BasicButton::on_pressed();
  show(image_of(state_selected));
}

void ImageCheckButton::on_released() {
  BasicButton::on_released();
  if (is_activated())
    set_checked(!impl_->checked);
  else
    show(image_of(state_normal));
}

void ImageCheckButton::on_activated() {
  BasicButton::on_activated();
  show(image_of(is_pressed() ? state_selected : state_active));
}

void ImageCheckButton::on_deactivated() {
  BasicButton::on_deactivated();
  show(image_of(state_normal));
}

void ImageCheckButton::set_checked(bool checked) {
  if (checked == impl_->checked) return;
  impl_->checked = checked;
  // The picture and state are already new when the handler runs, so a handler that reads them sees
  // the result of the click.
  show(image_of(is_activated() ? state_active : state_normal));
  if (impl_->on_toggle) impl_->on_toggle(checked);
}

bool ImageCheckButton::is_checked() const { return impl_->checked; }

void ImageCheckButton::set_on_toggle(std::function<void(bool)> handler) { impl_->on_toggle = std::move(handler); }

void ImageCheckButton::set_image(Look look, Kite::Image* image) {
  impl_->images[static_cast<std::size_t>(look)] = image;
  if (look == look_normal && impl_->current == nullptr) impl_->current = image;
}

Kite::Image* ImageCheckButton::current_image() const { return impl_->current; }

}  // namespace corva::kite
