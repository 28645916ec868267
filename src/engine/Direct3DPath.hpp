#pragma once

namespace Kite {

class D3DInterface;
class DDInterface;
class MemoryImage;

// What the DirectDraw display and the application use of the Direct3D
// interface, the display's 3-D path: the device made for the display's
// window, the end of each frame, and the texture grids of images. The
// Direct3D interface implements it.
class Direct3DPath {
 public:
  virtual ~Direct3DPath() = default;

  // Creates the device for the display's window, size, refresh rate and
  // window mode; false with gD3DErrorText saying why.
  virtual bool Init(DDInterface* display) = 0;
  virtual bool HasDevice() = 0;
  // Ends the frame's scene and presents it; false when it could not.
  virtual bool Flush() = 0;
  // Releases the device and everything made on it.
  virtual void ReleaseDevice() = 0;
  // Drops the image's texture grid.
  virtual void ForgetImage(MemoryImage* image) = 0;
  // Copies the image's current textures into its 32-bit pixels, which the
  // caller allocated; false when it has none or they are stale.
  virtual bool ReadBackImageBits(MemoryImage* image) = 0;
  // The interface that draws on the device for the 3-D screen and the
  // Direct3D images; null for a path that only presents.
  virtual D3DInterface* Drawing() { return nullptr; }
};

}  // namespace Kite
