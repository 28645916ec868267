// Presenting a frame of the DirectDraw display: a blit to the window (split at
// the middle and timed by the beam when v-sync is wished), a page flip or a
// blit in full screen, or the Direct3D interface's present on the 3-D path.
#include <cstdint>

#include "engine/BaseCursorDrawer.hpp"
#include "engine/DDImage.hpp"
#include "engine/DDInterface.hpp"
#include "engine/Direct3DPath.hpp"
#include "engine/Graphics.hpp"
#include "engine/KiteAppBase.hpp"
#include "engine/system_utilities.hpp"
#include "platform/Clock.hpp"
#include "platform/desktop.hpp"

namespace Kite {

using namespace platform;

namespace {

// How long the tear-free blit waits for a usable beam position, and, once the
// top half is out, for the beam to leave the bottom half.
constexpr std::uint32_t kBeamWaitMs = 200;
// After this many tear-free blits in a row gave up, presents wait for the vertical blank.
constexpr int kScanLineTries = 3;

std::uint32_t Now() { return platform::clock().tick_count(); }

RECT ToRECT(const Rect& rect) { return RECT{rect.x, rect.y, rect.x + rect.width, rect.y + rect.height}; }

}  // namespace

bool CheckD3DError(HRESULT result, const char* context) {
  if (result >= 0) return false;
  gD3DErrorText = std::string(context) + ": " + DirectXErrorName(result);
  if (gAppBase != nullptr) gAppBase->RegistryWriteString("Test3D\\RuntimeError", gD3DErrorText);
  return true;
}

HRESULT DDInterface::Blit(IDirectDrawSurface* dest, const Rect& destRect, IDirectDrawSurface* src,
                          const Rect& srcRect) {
  if (dest == nullptr || src == nullptr) return DDERR_INVALIDPARAMS;
  const RECT to = ToRECT(destRect);
  const RECT from = ToRECT(srcRect);
  DDBLTFX fx;
  fx.dwSize = DDBLTFX_SIZE;
  const HRESULT result = dest->Blt(&to, src, &from, DDBLT_WAIT, &fx);
  if (result < 0) return result;
  for (DDImage* image : {mScreenImage.get(), mOldCursorAreaImage.get(), mNewCursorAreaImage.get()})
    if (image != nullptr && image->mSurface == dest) image->NoteSurfaceWritten(destRect);
  return result;
}

bool DDInterface::Redraw(const Rect*) {
  CriticalLock::Lock hold(mLock);
  if (!mInitialized) return false;
  mInRedraw = true;
  if (mIs3D && mD3D != nullptr && mD3D->HasDevice()) {
    if (!gD3DErrorText.empty()) {
      // A Direct3D call failed during the frame: the display leaves the 3-D path.
      mInRedraw = false;
      mIs3D = false;
      return false;
    }
    // The cursor thread only records positions while the 3-D path presents; the place drawn is noted as
    // on the other paths, or the thread would take a stale one for the cursor's and never record a move
    // back to it (a pointer pushed into the window's corner would leave the cursor short of it).
    mCursorDrawnX = mCursorX.load();
    mCursorDrawnY = mCursorY.load();
    if (mCursorDrawer != nullptr) {
      Graphics g(mScreenImage.get());
      mCursorDrawer->Draw(&g, mCursorDrawnX, mCursorDrawnY);
    }
    return mD3D->Flush();
  }
  if (mIs3D || mDrawSurface == nullptr) {
    mInRedraw = false;
    return false;
  }

  ReadClientOrigin();
  const Rect source(0, 0, mWidth, mHeight);
  const Rect destination(mPresentationRect.x + mClientOriginX, mPresentationRect.y + mClientOriginY,
                         mPresentationRect.width, mPresentationRect.height);
  // All drawing queued on the draw surface has finished once it can be locked.
  DDSURFACEDESC desc;
  desc.dwSize = DDSURFACEDESC_SIZE;
  if (mDrawSurface->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_READONLY, nullptr) == DD_OK) mDrawSurface->Unlock(nullptr);

  HRESULT result = DD_OK;
  if (mIsWindowed) {
    // The frame is the draw surface, or the video-memory copy that the
    // widgets draw into directly. Both are draw-buffer sized: the cursor goes
    // into the frame at its client position and comes out again after the
    // blit, so that the next frame starts without it.
    IDirectDrawSurface* frame = mVideoOnlyDraw ? mSecondarySurface : mDrawSurface;
    if (mVideoOnlyDraw && mApp->windowedVSync) mDD->WaitForVerticalBlank(DDWAITVB_BLOCKBEGIN, nullptr);
    mCursorDrawnX = mCursorX.load();
    mCursorDrawnY = mCursorY.load();
    DrawCursorTo(frame, false);
    bool presented = false;
    if (!mVideoOnlyDraw && mApp->windowedVSync) {
      if (mScanLineFailCount < kScanLineTries) {
        presented = TearFreeBlit(destination, result);
        mScanLineFailCount = presented ? 0 : mScanLineFailCount + 1;
      }
      if (!presented) mDD->WaitForVerticalBlank(DDWAITVB_BLOCKBEGIN, nullptr);
    }
    if (!presented) result = Blit(mPrimarySurface, destination, frame, source);
    if (mHasOldCursorArea) {
      RestoreOldCursorArea(frame, false);
      mHasOldCursorArea = true;
    }
    mInRedraw = false;
    return !CheckDXError(result, "Redraw Windowed");
  }
  if (mApp->presentOption && !mApp->inputBlocked) {
    if (!mVideoOnlyDraw) Blit(mSecondarySurface, destination, mDrawSurface, source);
    mCursorDrawnX = mCursorX.load();
    mCursorDrawnY = mCursorY.load();
    DrawCursorTo(mSecondarySurface, true);
    result = mPrimarySurface->Flip(nullptr, DDFLIP_WAIT);
    mInRedraw = false;
    return !CheckDXError(result, "Redraw FullScreen Flip");
  }
  // A system box shows on the front buffer (or flipping is off): no cursor.
  result = Blit(mPrimarySurface, destination, mDrawSurface, source);
  mInRedraw = false;
  return !CheckDXError(result, "Redraw FullScreen Blt");
}

// Copies the top half while the beam draws the bottom one and the bottom half
// once the beam is back at the top, so that no frame shows two pictures.
bool DDInterface::TearFreeBlit(const Rect& destination, HRESULT& result) {
  const int half = mApp->logicalHeight / 2;
  const std::int64_t split = destination.y + half;
  const std::int64_t bottom = destination.y + mHeight;
  int screenWidth = 0;
  int screenHeight = mDesktopHeight;
  screen_size(screenWidth, screenHeight);

  std::uint32_t line = 0x7FFFFFFF;
  bool seen = false;
  const std::uint32_t start = Now();
  for (;;) {
    const HRESULT read = mDD->GetScanLine(&line);
    if (read == DD_OK) {
      if (line < split && line < static_cast<std::uint32_t>(screenHeight))
        seen = true;
      else if (seen)
        break;
    } else if (read == DDERR_VERTICALBLANKINPROGRESS) {
      if (seen) break;
    } else {
      return false;
    }
    if (Now() - start >= kBeamWaitMs) return false;
  }
  const Rect topHalf(destination.x, destination.y, destination.width, static_cast<int>(split - destination.y));
  Blit(mPrimarySurface, topHalf, mDrawSurface, Rect(0, 0, mWidth, half));

  const std::uint32_t previous = line;
  const std::uint32_t waitStart = Now();
  while (Now() - waitStart < kBeamWaitMs) {
    if (mDD->GetScanLine(&line) == DD_OK && (line < previous || bottom - line <= 0)) break;
  }
  const Rect bottomHalf(destination.x, static_cast<int>(split), destination.width, static_cast<int>(bottom - split));
  result = Blit(mPrimarySurface, bottomHalf, mDrawSurface, Rect(0, half, mWidth, mHeight - half));
  return true;
}

}  // namespace Kite
