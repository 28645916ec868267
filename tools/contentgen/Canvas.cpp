/*
 * Draws shapes and text on an in-memory cairo image and gives it back as PNG bytes or as the box
 * of its drawn pixels. Most helpers build a path, set the colour and then fill or stroke, which
 * uses the path up. The context is shared state: source colour, line width, line join and font
 * stay as the last call left them, so each helper sets what it depends on. Names of motifs travel
 * beside the pixels and are merged when one canvas is painted on another.
 */
#include "Canvas.hpp"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <stdexcept>

namespace contentgen {

namespace {

constexpr const char* font_family = "DejaVu Sans";

// The closure is the string that png() passes in. Cairo hands over the file in several chunks, so
// each is added at the end.
cairo_status_t append_bytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {
  // A context made on a failed surface is itself in an error state, so this one check covers both
  // creations.
  if (cairo_status(cr_) != CAIRO_STATUS_SUCCESS) throw std::runtime_error("Cannot make a picture to draw on.");
}

Canvas::~Canvas() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

void Canvas::set(const Rgba& colour) { cairo_set_source_rgba(cr_, colour.r, colour.g, colour.b, colour.a); }

void Canvas::fill_all(const Rgba& colour) {
  set(colour);
  cairo_paint(cr_);
}

void Canvas::vertical_gradient(double y0, double y1, const Rgba& top, const Rgba& bottom) {
  cairo_pattern_t* gradient = cairo_pattern_create_linear(0, y0, 0, y1);
  cairo_pattern_add_color_stop_rgba(gradient, 0, top.r, top.g, top.b, top.a);
  cairo_pattern_add_color_stop_rgba(gradient, 1, bottom.r, bottom.g, bottom.b, bottom.a);
  cairo_rectangle(cr_, 0, y0, width_, y1 - y0);
  cairo_set_source(cr_, gradient);
  cairo_fill(cr_);
  // The context holds its own reference to its source, so the local one can be dropped here.
  cairo_pattern_destroy(gradient);
}

void Canvas::rounded_rect(double x, double y, double w, double h, double radius) {
  // Keeps opposite corners from overlapping: a 100 by 20 box with radius 16 gets r = 10, which
  // makes its ends half circles.
  const double r = std::min(radius, std::min(w, h) / 2);
  // Without a new sub-path, cairo would join the current point to the first arc with a line. The
  // straight sides come from that same joining between the four arcs.
  cairo_new_sub_path(cr_);
  cairo_arc(cr_, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr_, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr_, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr_, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr_);
}

void Canvas::fill_rounded(double x, double y, double w, double h, double radius, const Rgba& colour) {
  rounded_rect(x, y, w, h, radius);
  set(colour);
  cairo_fill(cr_);
}

void Canvas::fill_circle(double cx, double cy, double radius, const Rgba& colour) {
  cairo_new_sub_path(cr_);
  cairo_arc(cr_, cx, cy, radius, 0, 2 * M_PI);
  set(colour);
  cairo_fill(cr_);
}

void Canvas::card(double x, double y, double w, double h, double radius, const Rgba& fill, const Rgba& border,
                  double border_width) {
  fill_rounded(x + 3, y + 6, w, h, radius, palette::shadow);
  fill_rounded(x, y, w, h, radius, fill);
  if (border_width <= 0) return;
  // A stroke is centred on its path, so the path moves in by half the border to keep the border
  // inside the card. A border of 4 puts it 2 inside, with each side 4 shorter and the radius 2
  // smaller.
  const double inset = border_width / 2;
  rounded_rect(x + inset, y + inset, w - border_width, h - border_width, radius - inset);
  set(border);
  cairo_set_line_width(cr_, border_width);
  cairo_stroke(cr_);
}

void Canvas::wave_band(double y, double amplitude, double wavelength, double phase, const Rgba& colour) {
  cairo_move_to(cr_, 0, height_);
  for (int x = 0; x <= width_; x += 4)
    cairo_line_to(cr_, x, y + amplitude * std::sin(2 * M_PI * (x / wavelength + phase)));
  cairo_line_to(cr_, width_, height_);
  cairo_close_path(cr_);
  set(colour);
  cairo_fill(cr_);
}

void Canvas::select_font(double size, bool bold) {
  cairo_select_font_face(cr_, font_family, CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr_, size);
}

double Canvas::text_width(const std::string& text, double size, bool bold) {
  select_font(size, bold);
  cairo_text_extents_t extents;
  cairo_text_extents(cr_, text.c_str(), &extents);
  // The advance, unlike the inked width, counts trailing spaces.
  return extents.x_advance;
}

void Canvas::text_path(const std::string& text, double size, bool bold, double x, double y, Align align) {
  const double width = text_width(text, size, bold);
  // A text 40 wide at x = 100 starts at 100, 80 or 60 for left, centre or right.
  const double left = align == Align::left ? x : align == Align::centre ? x - width / 2 : x - width;
  // Drops any path left over, which the caller's fill would otherwise paint too.
  cairo_new_path(cr_);
  cairo_move_to(cr_, left, y);
  cairo_text_path(cr_, text.c_str());
}

double Canvas::text(const std::string& text, double size, bool bold, double x, double y, Align align,
                    const Rgba& colour) {
  text_path(text, size, bold, x, y, align);
  set(colour);
  cairo_fill(cr_);
  return text_width(text, size, bold);
}

double Canvas::outlined_text(const std::string& text, double size, bool bold, double x, double y, Align align,
                             const Rgba& colour, const Rgba& outline, double outline_width) {
  text_path(text, size, bold, x, y, align);
  set(outline);
  cairo_set_line_width(cr_, outline_width);
  cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
  // Keeps the path for the fill, which then covers the inner half of the stroke. With an opaque
  // colour, an outline width of 4 shows about 2 outside the letters.
  cairo_stroke_preserve(cr_);
  set(colour);
  cairo_fill(cr_);
  return text_width(text, size, bold);
}

void Canvas::paint(const Canvas& other, double x, double y) {
  cairo_surface_flush(other.surface_);
  cairo_set_source_surface(cr_, other.surface_, x, y);
  cairo_paint(cr_);
  motifs_.insert(other.motifs_.begin(), other.motifs_.end());
}

std::string Canvas::png() const {
  cairo_surface_flush(surface_);
  std::string bytes;
  if (cairo_surface_write_to_png_stream(surface_, append_bytes, &bytes) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("Cannot encode a picture as PNG.");
  return bytes;
}

std::optional<std::array<int, 4>> Canvas::drawn_box() const {
  cairo_surface_flush(surface_);
  const unsigned char* data = cairo_image_surface_get_data(surface_);
  const int stride = cairo_image_surface_get_stride(surface_);
  std::optional<std::array<int, 4>> box;
  for (int y = 0; y < height_; ++y) {
    // The stride is in bytes and may include padding, so the row is found on the byte pointer
    // before the cast to pixels.
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < width_; ++x) {
      // ARGB32 keeps alpha in the top eight bits of a native-endian word, so even an alpha of 1
      // counts as drawn.
      if ((row[x] >> 24) == 0) continue;
      // Rows are scanned downwards, so the first hit fixes the top for good and the bottom needs
      // no maximum. Pixels at (5, 2) and (3, 4) give 3, 2, 6, 5.
      if (!box) box = std::array<int, 4>{x, y, x + 1, y + 1};
      std::array<int, 4>& drawn = *box;
      drawn[0] = std::min(drawn[0], x);
      drawn[2] = std::max(drawn[2], x + 1);
      drawn[3] = y + 1;
    }
  }
  return box;
}

}  // namespace contentgen
