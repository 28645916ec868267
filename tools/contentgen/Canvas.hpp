#pragma once

#include <array>
#include <optional>
#include <set>
#include <string>

#include "Palette.hpp"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace contentgen {

enum class Align { left, centre, right };

// One picture drawn with cairo in 32-bit RGBA, written as PNG. The helpers
// keep the style in one place: flat fills, rounded corners, DejaVu text.
class Canvas {
 public:
  Canvas(int width, int height);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  // For shapes the helpers do not cover.
  cairo_t* cr() const { return cr_; }

  void set(const Rgba& colour);
  void fill_all(const Rgba& colour);
  // A vertical gradient over the band from y0 to y1, across the whole width.
  void vertical_gradient(double y0, double y1, const Rgba& top, const Rgba& bottom);
  void rounded_rect(double x, double y, double w, double h, double radius);
  void fill_rounded(double x, double y, double w, double h, double radius, const Rgba& colour);
  void fill_circle(double cx, double cy, double radius, const Rgba& colour);
  // A flat card: a soft shadow below a rounded fill with a border.
  void card(double x, double y, double w, double h, double radius, const Rgba& fill, const Rgba& border,
            double border_width);
  // A band of waves from y down to the bottom of the picture.
  void wave_band(double y, double amplitude, double wavelength, double phase, const Rgba& colour);

  // Text in DejaVu Sans; y is the baseline. Returns the width drawn.
  double text(const std::string& text, double size, bool bold, double x, double y, Align align, const Rgba& colour);
  // The same with an outline drawn under the fill.
  double outlined_text(const std::string& text, double size, bool bold, double x, double y, Align align,
                       const Rgba& colour, const Rgba& outline, double outline_width);
  double text_width(const std::string& text, double size, bool bold);

  // Copies another canvas with its top-left corner at (x, y), with the
  // motifs drawn on it.
  void paint(const Canvas& other, double x, double y);

  // What the picture shows, by the names of the shared drawings on it (a
  // starfish, an item's picture), so that a scene can be checked for things
  // it must not show.
  void note_motif(const std::string& name) { motifs_.insert(name); }
  const std::set<std::string>& motifs() const { return motifs_; }

  // The PNG file's bytes (no time stamp: the same picture gives the same bytes).
  std::string png() const;

  // The smallest box holding every pixel that is not wholly transparent, as
  // left, top, right and bottom (right and bottom past it); none when every
  // pixel is.
  std::optional<std::array<int, 4>> drawn_box() const;

 private:
  void select_font(double size, bool bold);
  void text_path(const std::string& text, double size, bool bold, double x, double y, Align align);

  int width_;
  int height_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
  std::set<std::string> motifs_;
};

}  // namespace contentgen
