/*
 * Puts images on a drawing context's destination along two routes. One blits straight into the
 * destination image, adding the context's translation here and applying its clip rectangle here or
 * in the blit. The other hands the image to the context's own draws (stretched, transformed or as
 * triangles), and a mode or colour set for such a draw is put back afterwards. The opacity
 * variants turn the opacity into a white colour with alpha and pass on to the coloured ones, which
 * hold the null checks.
 */
#include "corva/kite/utils/drawing.hpp"

#include "corva/ProfileScope.hpp"
#include "corva/math/Matrix4.hpp"
#include "corva/math/Vector4.hpp"
#include "engine/Graphics.hpp"
#include "engine/Image.hpp"
#include "engine/Transform.hpp"
#include "engine/Truncate.hpp"

namespace corva::kite {

namespace {

// The destination, bound to the context as the context's own drawing does.
Kite::Image* bound_destination(Kite::Graphics* graphics) {
  // The pointer is used at once, so the caller must have ruled out a null context, and the context
  // must have a destination image.
  Kite::Image* destination = graphics->mDestImage;
  destination->SetGraphics(graphics);
  return destination;
}

int rounded(float value) { return Kite::TruncateToInt(value + 0.5f); }

Kite::Rect whole(const Kite::Image* image) { return Kite::Rect(0, 0, image->GetWidth(), image->GetHeight()); }

// The image with its top-left at the integer position, cut to the destination
// and the clip rectangle.
void clipped_blit(Kite::Image* image, Kite::Graphics* graphics, int x, int y, const Kite::Color& color, int mode) {
  Kite::Image* destination = bound_destination(graphics);
  const int left = rounded(static_cast<float>(x) + graphics->mTransX);
  const int top = rounded(static_cast<float>(y) + graphics->mTransY);
  // What is cut off at the left or top must be skipped in the image too, hence the source offset
  // in the blit: a 64 pixel wide image at left -10 is shown from 0 with width 54, and its source
  // starts at 0 - (-10) = 10.
  const Kite::Rect shown = Kite::Rect(left, top, image->GetWidth(), image->GetHeight())
                               .Intersection(whole(destination))
                               .Intersection(graphics->mClipRect);
  if (shown.width <= 0 || shown.height <= 0) return;
  destination->Blt(image, shown.x, shown.y, Kite::Rect(shown.x - left, shown.y - top, shown.width, shown.height),
                   color, mode);
}

Kite::TriVertex vertex(float x, float y, float u, float v, std::uint32_t argb) {
  Kite::TriVertex corner;
  corner.x = x;
  corner.y = y;
  // The same rhw at every corner means the texture is spread evenly over the triangle, without
  // perspective.
  corner.rhw = 1;
  corner.u = u;
  corner.v = v;
  corner.color = argb;
  return corner;
}

}  // namespace

// An opacity of 0.5 gives 127.5, rounded to alpha 128. There is no lower limit here, so the draws
// below that use it turn away 0 and less first.
Kite::Color alpha_color(float opacity) {
  return Kite::Color(255, 255, 255, rounded((opacity > 1.0f ? 1.0f : opacity) * 255.0f));
}

void draw_image(Kite::Image* image, Kite::Graphics* graphics, int x, int y) {
  draw_image_alpha(image, graphics, x, y, 1.0f, 0);
}

void draw_image_alpha(Kite::Image* image, Kite::Graphics* graphics, int x, int y, float opacity, int mode) {
  if (opacity <= 0) return;
  draw_image_colored(image, graphics, x, y, alpha_color(opacity), mode);
}

void draw_image_colored(Kite::Image* image, Kite::Graphics* graphics, int x, int y, const Kite::Color& color,
                        int mode) {
  if (image == nullptr || graphics == nullptr) return;
  clipped_blit(image, graphics, x, y, color, mode);
}

void draw_image_alpha_scaled(Kite::Image* image, Kite::Graphics* graphics, int x, int y, float opacity, float scale,
                             int mode) {
  if (opacity <= 0 || scale <= 0) return;
  draw_image_colored_scaled(image, graphics, x, y, alpha_color(opacity), scale, mode);
}

void draw_image_colored_scaled(Kite::Image* image, Kite::Graphics* graphics, int x, int y, const Kite::Color& color,
                               float scale, int mode) {
  if (image == nullptr || graphics == nullptr || scale <= 0) return;
  if (scale == 1.0f) {
    clipped_blit(image, graphics, x, y, color, mode);
    return;
  }
  Kite::Image* destination = bound_destination(graphics);
  // Position and size are rounded separately, so the right edge is the rounded left plus the
  // rounded width: 33 pixels at scale 0.5 are 16.5, drawn 17 wide. The target is not cut here;
  // StretchBlt gets the clip rectangle instead.
  const Kite::Rect target(rounded(static_cast<float>(x) + graphics->mTransX),
                          rounded(static_cast<float>(y) + graphics->mTransY),
                          rounded(static_cast<float>(image->GetWidth()) * scale),
                          rounded(static_cast<float>(image->GetHeight()) * scale));
  destination->StretchBlt(image, target, whole(image), graphics->mClipRect, color, mode, false);
}

void draw_image_stretched(Kite::Image* image, Kite::Graphics* graphics, int x, int y, int width, int height) {
  if (image == nullptr || graphics == nullptr || width == 0 || height == 0) return;
  graphics->DrawImage(image, x, y, width, height);
}

void draw_image_f(Kite::Image* image, Kite::Graphics* graphics, float x, float y, const Kite::Color& color, int mode) {
  if (image == nullptr || graphics == nullptr) return;
  // The position stays fractional up to the blit, unlike in the integer draws, which round after
  // adding the translation.
  bound_destination(graphics)->BltF(image, x + graphics->mTransX, y + graphics->mTransY, whole(image),
                                    graphics->mClipRect, color, mode);
}

void draw_image_rotated(Kite::Image* image, Kite::Graphics* graphics, float x, float y, const Kite::Color& color,
                        float angle, int mode) {
  // The image is needed for its size before the call below could check it; the context is left to
  // that check.
  if (image == nullptr) return;
  draw_image_rotated_about(image, graphics, x, y, color, angle, static_cast<float>(image->GetWidth()) / 2,
                           static_cast<float>(image->GetHeight()) / 2, mode);
}

void draw_image_rotated_about(Kite::Image* image, Kite::Graphics* graphics, float x, float y, const Kite::Color& color,
                              float angle, float centre_x, float centre_y, int mode) {
  if (image == nullptr || graphics == nullptr) return;
  // The blit turns counter-clockwise for a positive angle.
  bound_destination(graphics)->BltRotated(image, x + graphics->mTransX, y + graphics->mTransY, whole(image),
                                          graphics->mClipRect, color, mode, -static_cast<double>(angle), centre_x,
                                          centre_y);
}

void draw_image_rotated_alpha(Kite::Image* image, Kite::Graphics* graphics, float x, float y, float opacity,
                              float angle, int mode) {
  if (opacity <= 0) return;
  draw_image_rotated(image, graphics, x, y, alpha_color(opacity), angle, mode);
}

void draw_image_rotated_alpha_about(Kite::Image* image, Kite::Graphics* graphics, float x, float y, float opacity,
                                    float angle, float centre_x, float centre_y, int mode) {
  if (opacity <= 0) return;
  draw_image_rotated_about(image, graphics, x, y, alpha_color(opacity), angle, centre_x, centre_y, mode);
}

void draw_image_scaled_transform(Kite::Image* image, Kite::Graphics* graphics, float x, float y, float scale_x,
                                 float scale_y, const Kite::Color& color, int mode) {
  if (image == nullptr || graphics == nullptr) return;
  // These settings belong to the context and outlast the call, so all three are saved before the
  // first is changed.
  const int saved_mode = graphics->GetDrawMode();
  const Kite::Color saved_color = graphics->GetColor();
  const bool saved_colorize = graphics->GetColorizeImages();
  graphics->SetDrawMode(mode);
  graphics->SetColor(color);
  graphics->SetColorizeImages(true);
  const float width = static_cast<float>(image->GetWidth()), height = static_cast<float>(image->GetHeight());
  Kite::Transform transform;
  // The order matters: the first move comes before the scaling and is scaled with the image, while
  // the second comes after it and so carries the scale itself. For a width of 100 and scale 2, x =
  // 0 goes to -50, then -100, then 100, which is half the scaled width, and finally has x added.
  transform.Translate(-width / 2, -height / 2);
  transform.Scale(scale_x, scale_y);
  transform.Translate(width * scale_x, height * scale_y);
  transform.Translate(x, y);
  graphics->DrawImageTransform(image, transform, 0, 0);
  graphics->SetDrawMode(saved_mode);
  graphics->SetColor(saved_color);
  graphics->SetColorizeImages(saved_colorize);
}

void draw_image_quad(Kite::Image* image, Kite::Graphics* graphics, const Corner& c0, const Corner& c1,
                     const Corner& c2, const Corner& c3, const Kite::Color& color, int mode) {
  if (image == nullptr || graphics == nullptr) return;
  const std::uint32_t argb = color.ToARGB();
  // The corners run round the image: c1 is its top-right, c2 its bottom-right, c3 its bottom-left.
  // Both triangles share the diagonal from c0 to c2, so together they cover the quadrangle. The
  // colour travels in the vertices, which is why only the mode of the context is changed and put
  // back.
  const Kite::TriVertex triangles[2][3] = {
      {vertex(c0.x, c0.y, 0, 0, argb), vertex(c1.x, c1.y, 1, 0, argb), vertex(c2.x, c2.y, 1, 1, argb)},
      {vertex(c0.x, c0.y, 0, 0, argb), vertex(c3.x, c3.y, 0, 1, argb), vertex(c2.x, c2.y, 1, 1, argb)}};
  const int saved_mode = graphics->GetDrawMode();
  graphics->SetDrawMode(mode);
  graphics->DrawTrianglesTex(image, triangles, 2);
  graphics->SetDrawMode(saved_mode);
}

void draw_image_quad_alpha(Kite::Image* image, Kite::Graphics* graphics, const Corner& c0, const Corner& c1,
                           const Corner& c2, const Corner& c3, float opacity, int mode) {
  // Only an opacity within 0..1 gives an alpha within 0..255, and 0 is still drawn rather than
  // turned away.
  draw_image_quad(image, graphics, c0, c1, c2, c3, Kite::Color(255, 255, 255, rounded(opacity * 255.0f)), mode);
}

void DrawImageTransform3F(Kite::Graphics* graphics, Kite::Image* image, const Kite::Rect& source,
                          const math::Matrix4& transformation) {
  if (image == nullptr || graphics == nullptr) return;
  ProfileScope scope("DrawImageTransform3F");
  const float image_width = static_cast<float>(image->GetWidth()), image_height = static_cast<float>(image->GetHeight());
  const float x = static_cast<float>(source.x), y = static_cast<float>(source.y);
  const float w = static_cast<float>(source.width), h = static_cast<float>(source.height);
  // Texture coordinates are fractions of the whole image: a source at x 64 with width 32 in an
  // image 256 wide runs from 0.25 to 0.375.
  const float left = x / image_width, right = x / image_width + w / image_width;
  const float top = y / image_height, bottom = y / image_height + h / image_height;
  const auto corner = [&transformation](float px, float py, float u, float v) {
    // Only x and y of the result are used and nothing is divided by w, so the transformation must
    // yield screen positions directly. The half pixel taken off lines texels up with pixels where
    // whole coordinates name pixel centres, as in Direct3D up to version 9.
    const math::Vector4<float> screen = transformation.transform(math::Vector4<float>(px, py, 0, 1));
    return vertex(screen.x - 0.5f, screen.y - 0.5f, u, v, 0);
  };
  // The two triangles meet along the diagonal from the top-right to the bottom-left corner and run
  // the same way round.
  const Kite::TriVertex triangles[2][3] = {
      {corner(0, 0, left, top), corner(w, 0, right, top), corner(0, h, left, bottom)},
      {corner(w, h, right, bottom), corner(0, h, left, bottom), corner(w, 0, right, top)}};
  graphics->DrawTrianglesTex(image, triangles, 2);
}

}  // namespace corva::kite
