#pragma once

namespace Kite {

class Graphics;

// A software cursor drawer of the display, held through shared references:
// it paints the cursor centred on a point of a drawing context.
class BaseCursorDrawer {
 public:
  virtual ~BaseCursorDrawer() = default;
  // Advances an animated cursor by the elapsed seconds.
  virtual void Update(float elapsed) { (void)elapsed; }
  virtual void Draw(Graphics* g, int x, int y) = 0;
};

}  // namespace Kite
