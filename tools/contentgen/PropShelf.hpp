#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Cutout.hpp"

namespace contentgen {

class Canvas;

// The props that characters hold or ride (rings, boards, trays, brooms),
// each drawn once per size and shared by every animation that shows it.
class PropShelf {
 public:
  // Props are drawn in figure units on a w x h canvas scaled by scale, and
  // hang from their pivot (in the same units).
  struct Shape {
    float width;
    float height;
    float pivot_x;
    float pivot_y;
    std::function<void(Canvas&)> draw;
  };

  explicit PropShelf(std::string prefix) : prefix_(std::move(prefix)) {}

  const CutoutPiece& get(const std::string& name, float scale, const Shape& shape);
  std::vector<const CutoutPiece*> pieces() const;

 private:
  std::string prefix_;
  std::map<std::string, std::unique_ptr<CutoutPiece>> pieces_;
};

}  // namespace contentgen
