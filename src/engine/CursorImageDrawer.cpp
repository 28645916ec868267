/*
 * Centres the cursor image on the point: a width of 5 shifts it left by 2.
 */
#include "engine/CursorImageDrawer.hpp"

#include "engine/Graphics.hpp"
#include "engine/Image.hpp"

namespace Kite {

void CursorImageDrawer::Draw(Graphics* g, int x, int y) {
  if (mImage == nullptr) return;
  g->DrawImage(mImage, x - mImage->GetWidth() / 2, y - mImage->GetHeight() / 2);
}

}  // namespace Kite
