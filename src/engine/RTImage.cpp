// Render-target images: drawing into a texture of the device and reading its
// pixels back.
#include "engine/RTImage.hpp"

#include <cstring>

#include "corva/ProfileScope.hpp"
#include "engine/D3DInterface.hpp"
#include "engine/DDInterface.hpp"
#include "engine/ImageHost.hpp"

namespace Kite {

using namespace platform;

namespace {

// Nulling the pointer makes a second call do nothing, so cleanup and the destructor may both run
// over the same members.
template <typename Interface>
void ReleaseInto(Interface*& object) {
  if (object == nullptr) return;
  object->Release();
  object = nullptr;
}

}  // namespace

// No texture exists yet; Create makes it, or begin_draw when it finds none.
RTImage::RTImage() : D3DImage(gImageHost, ApplicationDrawing()) {}

// The read-back surface is unlocked before it is released. The objects are released even when
// there is no interface left to take the image off its list.
RTImage::~RTImage() {
  UnlockReadBack();
  ReleaseSurfaces();
  ReleaseInto(mReadBackSurface);
  ReleaseInto(mReadBackTexture);
  // The image is the one owner of its texture: a texture grid that wraps it
  // for drawing never releases it.
  ReleaseInto(mRenderTexture);
  if (D3DInterface* d3d = Interface()) d3d->RemoveRTImage(this);
}

// Without a drawing interface this returns before the new size is stored.
void RTImage::Create(int width, int height) {
  corva::ProfileScope scope("RTImage:Create");
  D3DInterface* d3d = Drawing();
  if (d3d == nullptr) return;
  if (mRenderTexture != nullptr) {
    // A new size: the old texture and everything drawn from it go.
    d3d->ForgetImage(this);
    ReleaseInto(mRenderTexture);
  }
  mWidth = width;
  mHeight = height;
  // CheckD3DError answers true for a failure. A render target has to live in the default pool,
  // where it cannot be locked, hence the separate system-memory texture for reading back.
  if (CheckD3DError(d3d->GetDevice()->CreateTexture(static_cast<std::uint32_t>(width),
                                                    static_cast<std::uint32_t>(height), 1, D3DUSAGE_RENDERTARGET,
                                                    D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &mRenderTexture),
                    ""))
    mRenderTexture = nullptr;
  mViewport = D3DVIEWPORT8{0, 0, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), 0.0f, 1.0f};
  MemoryImage::Create(width, height);
  // Only an image that has a texture is entered with the interface.
  if (mRenderTexture != nullptr) d3d->AddRTImage(this);
  // The qualified call keeps to the memory image's own pixels; RTImage::GetBits would read the new
  // texture back.
  MemoryImage::GetBits();
}

// Redirects the device to the texture until end_draw. A texture dropped by cleanup is made again
// here at the stored size; if that fails, the device is left untouched.
void RTImage::begin_draw() {
  corva::ProfileScope scope("RTImage:begin_draw");
  D3DInterface* d3d = Drawing();
  if (d3d == nullptr) return;
  if (mRenderTexture == nullptr) Create(mWidth, mHeight);
  if (mRenderTexture == nullptr) return;
  IDirect3DDevice8* device = d3d->GetDevice();
  ReleaseSurfaces();  // a begin_draw without end_draw leaves none behind
  mRenderTexture->GetSurfaceLevel(0, &mLevelSurface);
  device->GetViewport(&mSavedViewport);
  // The device adds a reference to each surface it hands out, which ReleaseSurfaces gives back.
  device->GetRenderTarget(&mSavedRenderTarget);
  device->GetDepthStencilSurface(&mSavedDepthStencil);
  // Drawing into the image has no depth buffer. Setting a target resets the viewport, so the
  // viewport has to be set after it.
  device->SetRenderTarget(mLevelSurface, nullptr);
  device->SetViewport(&mViewport);
  d3d->PrepareDraw(GetGraphics());
  // Each begin_draw starts from transparent black; earlier drawing is not kept.
  device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
}

void RTImage::end_draw() {
  corva::ProfileScope scope("RTImage:end_draw");
  D3DInterface* d3d = Drawing();
  // A level surface marks a drawing in progress. GetBits and do_lock release it, so reading back
  // belongs after end_draw.
  if (d3d == nullptr || mLevelSurface == nullptr) return;
  IDirect3DDevice8* device = d3d->GetDevice();
  device->EndScene();
  // The scene of the interface stays open for what follows in this frame:
  // begin it again on the device.
  if (d3d->mSceneOpen) device->BeginScene();
  // The target goes back first, because setting it would overwrite the restored viewport.
  device->SetRenderTarget(mSavedRenderTarget, mSavedDepthStencil);
  device->SetViewport(&mSavedViewport);
  ReleaseSurfaces();
  MemoryImage::NoteBitsChanged();
}

// Prepares both ends of a copy from video to system memory. The caller must have checked
// mRenderTexture; true means that both surfaces are there.
bool RTImage::OpenReadBack(IDirect3DDevice8* device) {
  if (mReadBackTexture == nullptr &&
      device->CreateTexture(static_cast<std::uint32_t>(mWidth), static_cast<std::uint32_t>(mHeight), 1, 0,
                            D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &mReadBackTexture) < 0) {
    mReadBackTexture = nullptr;
    return false;
  }
  // Between begin_draw and end_draw the level surface is already held and is reused.
  if (mLevelSurface == nullptr) mRenderTexture->GetSurfaceLevel(0, &mLevelSurface);
  // A surface left by an earlier do_lock may still be locked, so it is unlocked before its last
  // reference goes.
  UnlockReadBack();
  ReleaseInto(mReadBackSurface);
  mReadBackTexture->GetSurfaceLevel(0, &mReadBackSurface);
  return mLevelSurface != nullptr && mReadBackSurface != nullptr;
}

// Only a surface that is locked is unlocked: the runtime refuses the other.
void RTImage::UnlockReadBack() {
  if (mReadBackSurface == nullptr || !mReadBackLocked) return;
  CheckD3DError(mReadBackSurface->UnlockRect(), "");
  mReadBackLocked = false;
}

// Copies only the asked rectangle and locks the copy for reading; nothing written to it reaches
// the texture. On failure the lock's bits and pitch stay as the caller passed them.
void RTImage::do_lock(Lock& lock, const Rect& rect, int) {
  corva::ProfileScope scope("RTImage:do_lock");
  D3DInterface* d3d = Drawing();
  if (d3d == nullptr || mRenderTexture == nullptr || !OpenReadBack(d3d->GetDevice())) return;
  // RECT holds edges, with right and bottom exclusive: x 10, y 20, width 30, height 40 becomes 10,
  // 20, 40, 60.
  const RECT area{rect.x, rect.y, rect.x + rect.width, rect.y + rect.height};
  {
    corva::ProfileScope copy("RTImage:do_lock:CopyRects");
    // With no destination points the pixels keep their position, so the same area serves for the
    // lock below.
    d3d->GetDevice()->CopyRects(mLevelSurface, &area, 1, mReadBackSurface, nullptr);
  }
  D3DLOCKED_RECT locked{};
  {
    corva::ProfileScope lockScope("RTImage:do_lock:LockRect");
    UnlockReadBack();
    mReadBackLocked = mReadBackSurface->LockRect(&locked, &area, D3DLOCK_READONLY) >= 0;
  }
  if (mReadBackLocked) {
    // The bits start at the rectangle's top left corner, not the image's; the pitch is in bytes.
    lock.mBits = static_cast<std::uint32_t*>(locked.pBits);
    lock.mPitch = locked.Pitch;
  }
  ReleaseInto(mLevelSurface);
  ReleaseInto(mReadBackTexture);  // the surface still holds the memory, locked
}

// The surface is held in the image rather than in the lock, so one read-back lock can be open at a
// time.
void RTImage::do_unlock(Lock&) {
  UnlockReadBack();
  ReleaseInto(mReadBackSurface);
}

Color RTImage::do_get_pixel(int x, int y) { return Image::do_get_pixel(x, y); }

// Copies the whole texture into the memory image on every call, which makes the device finish its
// drawing first. If the read-back fails, the memory image's earlier pixels are returned.
std::uint32_t* RTImage::GetBits() {
  corva::ProfileScope scope("RTImage:GetBits");
  D3DInterface* d3d = Drawing();
  if (d3d == nullptr || mRenderTexture == nullptr) return MemoryImage::GetBits();
  std::uint32_t* bits = MemoryImage::GetBits();
  IDirect3DDevice8* device = d3d->GetDevice();
  if (OpenReadBack(device)) {
    const RECT area{0, 0, mWidth, mHeight};
    CheckD3DError(device->CopyRects(mLevelSurface, &area, 1, mReadBackSurface, nullptr), "");
    D3DLOCKED_RECT locked{};
    if (!CheckD3DError(mReadBackSurface->LockRect(&locked, &area, D3DLOCK_READONLY), "")) {
      mReadBackLocked = true;
      const auto rowBytes = static_cast<std::size_t>(mWidth) * 4;
      // Rows go one by one because the surface's pitch may exceed the row: at width 100 and pitch
      // 512, row 2 is read from byte 1024 and written at pixel 200.
      for (int y = 0; y < mHeight; ++y)
        std::memcpy(bits + static_cast<std::size_t>(y) * mWidth,
                    static_cast<const std::uint8_t*>(locked.pBits) + static_cast<std::ptrdiff_t>(y) * locked.Pitch,
                    rowBytes);
      UnlockReadBack();
    }
  }
  // Unlike do_lock, nothing stays locked, so all read-back objects can go at once.
  ReleaseInto(mLevelSurface);
  ReleaseInto(mReadBackSurface);
  ReleaseInto(mReadBackTexture);
  return bits;
}

void RTImage::ReleaseSurfaces() {
  ReleaseInto(mLevelSurface);
  ReleaseInto(mSavedRenderTarget);
  ReleaseInto(mSavedDepthStencil);
}

// Lets go of every device object but keeps the size and the memory pixels, so begin_draw can build
// the texture again. Default-pool objects must be gone before a device can be reset.
void RTImage::cleanup() {
  corva::ProfileScope scope("RTImage:cleanup");
  UnlockReadBack();
  ReleaseSurfaces();
  ReleaseInto(mReadBackSurface);
  ReleaseInto(mReadBackTexture);
  ReleaseInto(mRenderTexture);
}

}  // namespace Kite
