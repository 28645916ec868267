/*
 * Draws one image at the spot's position, with the settings kept in Impl and read afresh on each
 * draw. Centring moves the origin first, then the spot's size limits the source area, and the
 * scale finally decides between a plain and a resized blit. The setters just store values and
 * request no redraw.
 */
#include "corva/kite/screens/ImageSpot.hpp"

#include <algorithm>

#include "engine/Graphics.hpp"
#include "engine/Image.hpp"

namespace corva::kite {

namespace {

const Kite::Color white(255, 255, 255, 255);

bool same(const Kite::Color& a, const Kite::Color& b) {
  return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
}

}  // namespace

struct ImageSpot::Impl {
  // The pointer used for drawing and measuring, whoever owns the image; owned_image merely keeps a
  // shared one alive.
  Kite::Image* image = nullptr;
  std::shared_ptr<Kite::Image> owned_image;
  Kite::Rect source;
  bool has_source = false;
  bool centred = false;
  Kite::Color color = white;
  float scale = 1.0f;
  bool mirrored = false;
};

ImageSpot::ImageSpot() : impl_(std::make_unique<Impl>()) {}
ImageSpot::~ImageSpot() = default;

void ImageSpot::on_draw(Kite::Graphics* g) {
  Kite::Image* image = impl_->image;
  if (image == nullptr) return;
  const math::Dimensions2<int> spot = dimensions();
  int x = position().x;
  int y = position().y;
  if (impl_->centred) {
    // A spot 100 wide with an image 40 wide shifts it right by 30; an image wider than the spot
    // gets a negative shift.
    x += (spot.width - image->GetWidth()) / 2;
    y += (spot.height - image->GetHeight()) / 2;
  }
  // With white the caller's colour and colourizing flag stay in force; any other tint replaces
  // both for this draw and puts them back afterwards.
  const bool tinted = !same(impl_->color, white);
  const Kite::Color saved_color = g->GetColor();
  const bool saved_colorize = g->GetColorizeImages();
  if (tinted) {
    g->SetColor(impl_->color);
    g->SetColorizeImages(true);
  }
  const Kite::Rect source(0, 0, std::min(spot.width, image->GetWidth()), std::min(spot.height, image->GetHeight()));
  const float s = impl_->scale;
  if (s == 1.0f) {
    g->DrawImageMirror(image, x, y, source, impl_->mirrored);
  } else {
    const auto round = [](float value) { return static_cast<int>(value + 0.5f); };
    // Half of the size lost to scaling goes on each side, which keeps the centre in place: a width
    // of 100 at scale 0.5 gives dx 25 and w 50.
    const int dx = round((1.0f - s) * static_cast<float>(image->GetWidth()) / 2.0f);
    const int dy = round((1.0f - s) * static_cast<float>(image->GetHeight()) / 2.0f);
    const int w = round(s * static_cast<float>(image->GetWidth()));
    const int h = round(s * static_cast<float>(image->GetHeight()));
    g->DrawImageMirror(image, Kite::Rect(x + dx, y + dy, w, h), source, impl_->mirrored);
  }
  if (tinted) {
    g->SetColor(saved_color);
    g->SetColorizeImages(saved_colorize);
  }
}

void ImageSpot::set_image(Kite::Image* image) {
  impl_->image = image;
  // Drops an image shared earlier, which this spot no longer draws.
  impl_->owned_image.reset();
}

void ImageSpot::set_image(std::shared_ptr<Kite::Image> image) {
  // The raw pointer must be read before the move, which leaves the argument empty.
  impl_->image = image.get();
  impl_->owned_image = std::move(image);
}

Kite::Image* ImageSpot::image() const { return impl_->image; }

math::Dimensions2<int> ImageSpot::image_dimensions() const {
  if (impl_->image == nullptr) return {};
  return {impl_->image->GetWidth(), impl_->image->GetHeight()};
}

void ImageSpot::set_color(const Kite::Color& color) { impl_->color = color; }
const Kite::Color& ImageSpot::color() const { return impl_->color; }
void ImageSpot::set_scale(float scale) { impl_->scale = scale; }
float ImageSpot::scale() const { return impl_->scale; }
void ImageSpot::set_centered(bool centered) { impl_->centred = centered; }
void ImageSpot::set_mirrored(bool mirrored) { impl_->mirrored = mirrored; }
bool ImageSpot::is_mirrored() const { return impl_->mirrored; }

void ImageSpot::set_source_rect(const Kite::Rect& rect) {
  impl_->has_source = true;
  impl_->source = rect;
}

void ImageSpot::clear_source_rect() { impl_->has_source = false; }

Kite::Rect ImageSpot::source_rect() const {
  if (impl_->has_source) return impl_->source;
  const math::Dimensions2<int> size = image_dimensions();
  return Kite::Rect(0, 0, size.width, size.height);
}

}  // namespace corva::kite
