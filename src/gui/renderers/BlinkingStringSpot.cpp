/*
 * Keeps a text rendered in an image and draws that image scaled about the centre of its box. A new
 * text, font or colour renders the image again, but only a new text starts the swell, which
 * on_update advances until the scale is back at 1. Rendering waits until both a font and a text
 * are there, so they can be set in either order.
 */
#include "gui/renderers/BlinkingStringSpot.hpp"

#include "corva/kite/utils/drawing.hpp"
#include "engine/Font.hpp"
#include "engine/Graphics.hpp"
#include "engine/MemoryImage.hpp"
#include "gui/renderers/fixed_step.hpp"

namespace corva::tidewell::gui {

namespace {

constexpr float swell_speed = 2.0f;
constexpr float top_scale = 1.3f;
constexpr int margin = 10;

}  // namespace

struct BlinkingStringSpot::Impl {
  void render() {
    if (font == nullptr || text.empty()) return;
    box = {font->StringWidth(text) + 2 * margin, font->GetHeight()};
    image = std::make_unique<Kite::MemoryImage>();
    image->Create(box.width, box.height);
    Kite::Graphics g(image.get());
    font->DrawString(&g, margin, font->GetAscent(), text, color, Kite::Rect(0, 0, box.width, box.height));
  }

  void advance(float dt) {
    // The step has to be above zero, or the loop would not end. Time short of a step waits in the
    // accumulator: a step of 0.01 and a dt of 0.025 run two steps and leave 0.005.
    const float step = fixed_step();
    accumulator += dt;
    while (accumulator >= step) {
      accumulator -= step;
      scale += step * scale_speed;
      // At 2 a second the scale takes about 0.15 seconds from 1 to 1.3, and about as long back.
      if (scale >= top_scale) scale_speed = -scale_speed;
      if (scale <= 1.0f) blinking = false;
    }
  }

  std::wstring text;
  Kite::Font* font = nullptr;
  Kite::Color color{0, 0, 0, 255};
  float scale = 1.0f;
  float scale_speed = swell_speed;
  float alpha = 1.0f;
  bool blinking = false;
  float accumulator = 0.0f;
  std::unique_ptr<Kite::MemoryImage> image;
  math::Dimensions2<int> box;
};

BlinkingStringSpot::BlinkingStringSpot() : impl_(std::make_unique<Impl>()) {}
BlinkingStringSpot::~BlinkingStringSpot() = default;

void BlinkingStringSpot::set_text(const std::wstring& text) {
  if (text == impl_->text) return;
  impl_->text = text;
  impl_->render();
  // A finished swell leaves the speed negative; without this reset the next one would shrink at
  // once and end on its first step.
  impl_->scale_speed = swell_speed;
  impl_->blinking = true;
  impl_->scale = 1.0f;
}

const std::wstring& BlinkingStringSpot::text() const { return impl_->text; }

void BlinkingStringSpot::set_font(Kite::Font* font) {
  if (font == impl_->font) return;
  impl_->font = font;
  impl_->render();
}

void BlinkingStringSpot::set_color(const Kite::Color& color) {
  impl_->color = color;
  impl_->render();
}

math::Dimensions2<int> BlinkingStringSpot::box_size() const { return impl_->box; }
float BlinkingStringSpot::scale() const { return impl_->scale; }
bool BlinkingStringSpot::is_blinking() const { return impl_->blinking; }

void BlinkingStringSpot::on_draw(Kite::Graphics* g) {
  if (impl_->text.empty() || impl_->font == nullptr || !impl_->image) return;
  const int w = impl_->box.width;
  const int h = impl_->box.height;
  const float scale = impl_->scale;
  // Half the box less half the scaled box moves the corner out: 100 pixels at scale 1.25 give 50 -
  // 62, so x lies 12 to the left.
  const int x = position().x + w / 2 - static_cast<int>(static_cast<float>(w) * scale) / 2;
  const int y = position().y + h / 2 - static_cast<int>(static_cast<float>(h) * scale) / 2;
  kite::draw_image_alpha_scaled(impl_->image.get(), g, x, y, impl_->alpha, scale, 0);
}

bool BlinkingStringSpot::on_update(float dt) {
  if (impl_->blinking) impl_->advance(dt);
  return true;
}

}  // namespace corva::tidewell::gui
