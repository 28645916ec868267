#pragma once

#include <cstdint>

#include "engine/D3DImage.hpp"
#include "platform/direct3d.hpp"

namespace Kite {

// An off-screen image that the Direct3D device draws into: between
// begin_draw and end_draw the device renders into the image's own texture,
// which can then be drawn like any image (straight from the texture when its
// sides are powers of two) and read back through a lock or GetBits. The
// image owns its render-target texture: it gives it up on a device reset
// (cleanup) and when it is destroyed, and makes a new, empty one the next
// time drawing into it begins. Like every Direct3D image it may outlive the
// interface: the interface's end releases the image's device objects, and the
// image then stays empty.
class RTImage : public D3DImage {
 public:
  RTImage();
  ~RTImage() override;

  void do_lock(Lock& lock, const Rect& rect, int mode) override;
  void do_unlock(Lock& lock) override;
  Color do_get_pixel(int x, int y) override;
  void Create(int width, int height) override;
  void begin_draw() override;
  void end_draw() override;
  platform::IDirect3DTexture8* GetRenderTexture() override { return mRenderTexture; }
  std::uint32_t* GetBits() override;
  // Releases every device object; the next begin_draw makes the texture again.
  virtual void cleanup();

 private:
  // The render target's level and a system-memory copy of the same size.
  bool OpenReadBack(platform::IDirect3DDevice8* device);
  void UnlockReadBack();
  void ReleaseSurfaces();

  platform::IDirect3DTexture8* mRenderTexture = nullptr;
  platform::IDirect3DTexture8* mReadBackTexture = nullptr;
  platform::D3DVIEWPORT8 mViewport{};
  platform::D3DVIEWPORT8 mSavedViewport{};
  platform::IDirect3DSurface8* mSavedRenderTarget = nullptr;
  platform::IDirect3DSurface8* mSavedDepthStencil = nullptr;
  platform::IDirect3DSurface8* mLevelSurface = nullptr;
  platform::IDirect3DSurface8* mReadBackSurface = nullptr;
  bool mReadBackLocked = false;
};

}  // namespace Kite
