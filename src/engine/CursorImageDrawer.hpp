#pragma once

#include "engine/BaseCursorDrawer.hpp"

namespace Kite {

class Image;

// A cursor that is one image, centred on the point (halves rounded toward zero).
class CursorImageDrawer : public BaseCursorDrawer {
 public:
  explicit CursorImageDrawer(Image* image) : mImage(image) {}

  // Nothing without an image.
  void Draw(Graphics* g, int x, int y) override;

  Image* mImage;  // not owned
};

}  // namespace Kite
