#pragma once

#include <memory>

#include "corva/kite/screens/BasicSpot.hpp"
#include "engine/Color.hpp"
#include "engine/Rect.hpp"

namespace Kite {
class Image;
}

namespace corva::kite {

// An image drawn with an optional tint, scale about its centre, centring in
// the spot and horizontal mirror; the spot's size crops it.
class ImageSpot : public BasicSpot {
 public:
  ImageSpot();
  ~ImageSpot() override;

  void on_draw(Kite::Graphics* g) override;

  // Not kept alive.
  void set_image(Kite::Image* image);
  // Kept alive by the spot.
  void set_image(std::shared_ptr<Kite::Image> image);
  Kite::Image* image() const;
  math::Dimensions2<int> image_dimensions() const;
  void set_color(const Kite::Color& color);
  const Kite::Color& color() const;
  void set_scale(float scale);
  float scale() const;
  void set_centered(bool centered);
  void set_mirrored(bool mirrored);
  bool is_mirrored() const;
  void set_source_rect(const Kite::Rect& rect);
  void clear_source_rect();
  // The set rectangle, else the whole image. Drawing does not use it.
  Kite::Rect source_rect() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::kite
