// The software cursor of the DirectDraw display: drawn into each frame by the
// present, and moved straight on the screen by the cursor thread between
// frames, the pixels under it kept in the old and the new cursor area.
#include "engine/BaseCursorDrawer.hpp"
#include "engine/CursorImageDrawer.hpp"
#include "engine/DDImage.hpp"
#include "engine/DDInterface.hpp"
#include "engine/Graphics.hpp"

namespace Kite {

using namespace platform;

DDInterface::CursorPlace DDInterface::PlaceCursor(int x, int y, const Rect& limit, bool screenCoordinates) const {
  const Rect cursor(x - mCursorWidth / 2, y - mCursorHeight / 2, mCursorWidth, mCursorHeight);
  CursorPlace place;
  place.visible = cursor.Intersection(limit);
  place.area = Rect(place.visible.x - cursor.x, place.visible.y - cursor.y, place.visible.width, place.visible.height);
  if (screenCoordinates) {
    place.visible.x += mClientOriginX;
    place.visible.y += mClientOriginY;
  }
  return place;
}

Rect DDInterface::PrimaryRect() {
  DDSURFACEDESC desc;
  desc.dwSize = DDSURFACEDESC_SIZE;
  desc.dwFlags = DDSD_WIDTH | DDSD_HEIGHT;
  mPrimarySurface->GetSurfaceDesc(&desc);
  return Rect(0, 0, static_cast<int>(desc.dwWidth), static_cast<int>(desc.dwHeight));
}

HRESULT DDInterface::SaveUnderCursor(IDirectDrawSurface* area, CursorPlace& place, IDirectDrawSurface* surface,
                                     const Rect& screen) {
  const HRESULT result = Blit(area, place.area, surface, place.visible);
  if (result >= 0) return result;
  // Part of the window lies off the screen: save what the screen holds.
  const Rect clipped = place.visible.Intersection(screen);
  place.area = Rect(place.area.x + clipped.x - place.visible.x, place.area.y + clipped.y - place.visible.y,
                    clipped.width, clipped.height);
  place.visible = clipped;
  return Blit(area, place.area, surface, place.visible);
}

void DDInterface::DrawCursorAt(DDImage* image, int x, int y) {
  Graphics g(image);
  mCursorDrawer->Draw(&g, x, y);
}

void DDInterface::DrawCursorTo(IDirectDrawSurface* surface, bool screenCoordinates) {
  if (mCursorDrawer == nullptr || mPrimarySurface == nullptr || mOldCursorAreaImage == nullptr) {
    mHasOldCursorArea = false;
    return;
  }
  const Rect screen = PrimaryRect();
  CursorPlace place = PlaceCursor(mCursorDrawnX, mCursorDrawnY, mPresentationRect, screenCoordinates);
  mHasOldCursorArea = SaveUnderCursor(mOldCursorArea, place, surface, screen) >= 0;
  if (surface == mDrawSurface && !mIs3D) {
    DrawCursorAt(mScreenImage.get(), mCursorDrawnX, mCursorDrawnY);
    return;
  }
  // On the screen itself the cursor is put together in the new area and
  // copied out in one piece.
  Blit(mNewCursorArea, place.area, mOldCursorArea, place.area);
  DrawCursorAt(mNewCursorAreaImage.get(), mCursorWidth / 2, mCursorHeight / 2);
  Blit(surface, place.visible, mNewCursorArea, place.area);
}

void DDInterface::RestoreOldCursorArea(IDirectDrawSurface* surface, bool screenCoordinates) {
  if (!mHasOldCursorArea || mPrimarySurface == nullptr) return;
  const CursorPlace place = PlaceCursor(mCursorDrawnX, mCursorDrawnY, Rect(0, 0, mWidth, mHeight), screenCoordinates);
  Blit(surface, place.visible, mOldCursorArea, place.area);
  mHasOldCursorArea = false;
}

void DDInterface::MoveCursorTo(IDirectDrawSurface* surface, bool screenCoordinates, int x, int y) {
  if (mCursorDrawer == nullptr || mPrimarySurface == nullptr || mOldCursorAreaImage == nullptr) {
    mHasOldCursorArea = false;
    return;
  }
  const Rect screen = PrimaryRect();
  const int drawnX = mCursorDrawnX;
  const int drawnY = mCursorDrawnY;
  const CursorPlace before = PlaceCursor(drawnX, drawnY, mPresentationRect, screenCoordinates);
  CursorPlace after = PlaceCursor(x, y, mPresentationRect, screenCoordinates);
  SaveUnderCursor(mNewCursorArea, after, surface, screen);
  // Where the places overlap, the new area saved the old cursor: the old
  // area's true background replaces it there, and the old area gets the
  // cursor at its new place, so that erasing the old cursor shows the new one.
  const Rect overlap = Rect(x - drawnX, y - drawnY, mCursorWidth, mCursorHeight)
                           .Intersection(Rect(0, 0, mCursorWidth, mCursorHeight));
  if (overlap.width > 0 || overlap.height > 0) {
    Blit(mNewCursorArea, Rect(overlap.x + drawnX - x, overlap.y + drawnY - y, overlap.width, overlap.height),
         mOldCursorArea, overlap);
    DrawCursorAt(mOldCursorAreaImage.get(), x - drawnX + mCursorWidth / 2, y - drawnY + mCursorHeight / 2);
  }
  Blit(surface, before.visible, mOldCursorArea, before.area);
  const Rect whole(0, 0, mCursorWidth, mCursorHeight);
  Blit(mOldCursorArea, whole, mNewCursorArea, whole);
  DrawCursorAt(mNewCursorAreaImage.get(), mCursorWidth / 2, mCursorHeight / 2);
  Blit(surface, after.visible, mNewCursorArea, after.area);
  mCursorDrawnX = x;
  mCursorDrawnY = y;
}

void DDInterface::SetCursorPos(int x, int y) {
  mCursorX = x;
  mCursorY = y;
  // A present runs or is on its way: it draws the cursor there.
  if (mInRedraw) return;
  CriticalLock::Lock hold(mLock);
  if (mHasOldCursorArea) {
    MoveCursorTo(mPrimarySurface, true, x, y);
  } else {
    mCursorDrawnX = x;
    mCursorDrawnY = y;
    DrawCursorTo(mPrimarySurface, true);
  }
}

bool DDInterface::SetCursorDrawer(std::shared_ptr<BaseCursorDrawer> drawer) {
  CriticalLock::Lock hold(mLock);
  if (drawer == mCursorDrawer) return false;
  mCursorDrawer = std::move(drawer);
  return true;
}

bool DDInterface::SetCursorImage(Image* image) {
  if (image == nullptr) return SetCursorDrawer(nullptr);
  return SetCursorDrawer(std::make_shared<CursorImageDrawer>(image));
}

}  // namespace Kite
