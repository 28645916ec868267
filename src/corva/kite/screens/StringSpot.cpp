/*
 * Draws a line of text from an image that is made on the first draw and kept until the text, font
 * or colour changes. Setters drop the cache, measure() works out the image's size, and
 * cached_image() renders at that size when on_draw() next asks. Position, centring and rotation
 * are applied while drawing and leave the cache alone.
 */
#include "corva/kite/screens/StringSpot.hpp"

#include <algorithm>

#include "engine/Font.hpp"
#include "engine/Graphics.hpp"
#include "engine/MemoryImage.hpp"

namespace corva::kite {

namespace {

constexpr int margin = 10;

}  // namespace

struct StringSpot::Impl {
  void measure() {
    cache.reset();
    size = {};
    // A text 50 pixels wide gives an image 70 wide; without a font or text the size stays zero.
    if (font != nullptr && !text.empty()) size = {font->StringWidth(text) + 2 * margin, font->GetHeight()};
  }

  // Needs a font and a measured, non-empty text; on_draw() checks both before calling.
  Kite::MemoryImage& cached_image() {
    if (!cache) {
      cache = std::make_unique<Kite::MemoryImage>();
      cache->Create(size.width, size.height);
      Kite::Graphics g(cache.get());
      font->DrawString(&g, margin, font->GetAscent(), text, color,
                       Kite::Rect(0, 0, size.width - 2 * margin, font->GetHeight()));
    }
    return *cache;
  }

  std::wstring text;
  Kite::Font* font = nullptr;
  Kite::Color color;
  bool centred = false;
  float rotation = 0.0f;
  std::unique_ptr<Kite::MemoryImage> cache;
  math::Dimensions2<int> size;
};

StringSpot::StringSpot() : impl_(std::make_unique<Impl>()) {}
StringSpot::~StringSpot() = default;

void StringSpot::on_draw(Kite::Graphics* g) {
  if (impl_->text.empty() || impl_->font == nullptr) return;
  Kite::MemoryImage& cache = impl_->cached_image();
  // A centred text whose margins do not fit its box loses them evenly on
  // both sides, so that the text itself stays in the middle.
  const int visible = std::min(cache.GetWidth(), dimensions().width);
  // A 120 pixel image in a 100 pixel box loses 10 on each side: left is 10, and x moves back by 50
  // to centre the rest.
  const int left = impl_->centred ? (cache.GetWidth() - visible) / 2 : 0;
  const Kite::Rect source(left, 0, visible, cache.GetHeight());
  int x = position().x;
  if (impl_->centred) x -= visible / 2;
  const int y = position().y;
  if (impl_->rotation == 0.0f) {
    g->DrawImage(&cache, x, y, source);
  } else {
    // The pivot is the middle of the whole cached image.
    g->DrawImageRotated(&cache, x, y, impl_->rotation, cache.GetWidth() / 2, cache.GetHeight() / 2, nullptr);
  }
}

void StringSpot::set_text(const std::wstring& text) {
  if (text == impl_->text) return;
  impl_->text = text;
  impl_->measure();
}

const std::wstring& StringSpot::text() const { return impl_->text; }

void StringSpot::set_font(Kite::Font* font) {
  if (font == impl_->font) return;
  impl_->font = font;
  impl_->measure();
}

Kite::Font* StringSpot::font() const { return impl_->font; }

void StringSpot::set_color(const Kite::Color& color) {
  impl_->color = color;
  // The colour is part of the rendered image, but the size does not depend on it, so nothing is
  // measured again.
  impl_->cache.reset();
}

const Kite::Color& StringSpot::color() const { return impl_->color; }
void StringSpot::set_rotation(float radians) { impl_->rotation = radians; }
void StringSpot::center_on_position() { impl_->centred = true; }
bool StringSpot::is_centered() const { return impl_->centred; }
math::Dimensions2<int> StringSpot::text_dimensions() const { return impl_->size; }

}  // namespace corva::kite
