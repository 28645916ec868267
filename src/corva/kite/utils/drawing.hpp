#pragma once

#include "corva/math/Vector2.hpp"
#include "engine/Color.hpp"
#include "engine/Rect.hpp"

namespace Kite {
class Graphics;
class Image;
}  // namespace Kite

namespace corva::math {
struct Matrix4;
}

// Images drawn through a drawing context with an explicit opacity or colour
// and draw mode (0 normal, 1 additive, ...), leaving the context's own colour
// and mode as they were. Positions get the context's translation; the
// integer-positioned draws are clipped here and blitted straight into the
// destination. Every function does nothing for a null image or context.
namespace corva::kite {

// White with the opacity (at most 1) as alpha, rounded.
Kite::Color alpha_color(float opacity);

void draw_image(Kite::Image* image, Kite::Graphics* graphics, int x, int y);
// Nothing for an opacity of 0 or less.
void draw_image_alpha(Kite::Image* image, Kite::Graphics* graphics, int x, int y, float opacity, int mode);
void draw_image_colored(Kite::Image* image, Kite::Graphics* graphics, int x, int y, const Kite::Color& color,
                        int mode);
// Nothing for an opacity or scale of 0 or less.
void draw_image_alpha_scaled(Kite::Image* image, Kite::Graphics* graphics, int x, int y, float opacity, float scale,
                             int mode);
// The top-left corner stays at (x, y); scale 1 is the plain clipped draw.
void draw_image_colored_scaled(Kite::Image* image, Kite::Graphics* graphics, int x, int y, const Kite::Color& color,
                               float scale, int mode);
// Nothing for a width or height of 0.
void draw_image_stretched(Kite::Image* image, Kite::Graphics* graphics, int x, int y, int width, int height);
void draw_image_f(Kite::Image* image, Kite::Graphics* graphics, float x, float y, const Kite::Color& color, int mode);
// Turned by angle radians (clockwise on the screen) about the image's centre,
// or about (centre_x, centre_y) of the image.
void draw_image_rotated(Kite::Image* image, Kite::Graphics* graphics, float x, float y, const Kite::Color& color,
                        float angle, int mode);
void draw_image_rotated_about(Kite::Image* image, Kite::Graphics* graphics, float x, float y, const Kite::Color& color,
                              float angle, float centre_x, float centre_y, int mode);
void draw_image_rotated_alpha(Kite::Image* image, Kite::Graphics* graphics, float x, float y, float opacity,
                              float angle, int mode);
void draw_image_rotated_alpha_about(Kite::Image* image, Kite::Graphics* graphics, float x, float y, float opacity,
                                    float angle, float centre_x, float centre_y, int mode);
// Scaled by (scale_x, scale_y) through a transformation that moves the
// scaled image by (width × scale_x, height × scale_y) and then by (x, y).
void draw_image_scaled_transform(Kite::Image* image, Kite::Graphics* graphics, float x, float y, float scale_x,
                                 float scale_y, const Kite::Color& color, int mode);

using Corner = math::Vector2<float>;
// The whole image on the quadrangle c0 (its top-left), c1, c2, c3, as two
// textured triangles.
void draw_image_quad(Kite::Image* image, Kite::Graphics* graphics, const Corner& c0, const Corner& c1,
                     const Corner& c2, const Corner& c3, const Kite::Color& color, int mode);
// Here the opacity is not limited to 1.
void draw_image_quad_alpha(Kite::Image* image, Kite::Graphics* graphics, const Corner& c0, const Corner& c1,
                           const Corner& c2, const Corner& c3, float opacity, int mode);
// A rectangle of the image in its own space (0, 0)..(w, h), carried to the
// screen by the 4 × 4 transformation.
void DrawImageTransform3F(Kite::Graphics* graphics, Kite::Image* image, const Kite::Rect& source,
                          const math::Matrix4& transformation);

}  // namespace corva::kite
