/*
 * Keeps a store of prop pictures: get draws a missing one on its own canvas, and pieces lists
 * those drawn so far, in key order. The shelf owns them, so it must outlive the references it
 * gives out.
 */
#include "PropShelf.hpp"

#include <cairo.h>

#include <cmath>

#include "Canvas.hpp"
#include "Figure.hpp"

namespace contentgen {

const CutoutPiece& PropShelf::get(const std::string& name, float scale, const Shape& shape) {
  // All scales below 1 share one key, and the first request decides the picture, so a name should
  // keep to one small scale and one shape.
  const std::string key = prefix_ + "-" + name + (scale < 1 ? "-small" : "");
  auto& slot = pieces_[key];
  if (!slot) {
    auto canvas = std::make_shared<Canvas>(static_cast<int>(std::ceil(shape.width * scale)),
                                           static_cast<int>(std::ceil(shape.height * scale)));
    cairo_scale(canvas->cr(), scale, scale);
    shape.draw(*canvas);
    slot = make_piece(key, canvas, shape.pivot_x * scale, shape.pivot_y * scale);
  }
  return *slot;
}

std::vector<const CutoutPiece*> PropShelf::pieces() const {
  std::vector<const CutoutPiece*> all;
  for (const auto& [key, piece] : pieces_) all.push_back(piece.get());
  return all;
}

}  // namespace contentgen
