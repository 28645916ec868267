#pragma once

namespace Kite {

class Image;
class MemoryImage;
class NativeDisplay;

// What images need of the application object: the set of live in-memory images,
// the display whose pixel format display-format copies use, the 3-D path's
// texture data, and the image-link registry. The application implements it and
// makes itself the process-wide host (gImageHost) before the first image is made.
class ImageHost {
 public:
  virtual ~ImageHost() = default;

  // Enter and leave the set of live in-memory images (under the display's lock);
  // leaving also has the 3-D path release the image's texture data.
  virtual void AddMemoryImage(MemoryImage* image) = 0;
  virtual void RemoveMemoryImage(MemoryImage* image) = 0;
  // Has the 3-D path release the image's texture data, when there is a display.
  virtual void Remove3DData(MemoryImage* image) = 0;
  // The display runs on the 3-D path.
  virtual bool Is3DAccelerated() = 0;
  // The display's pixel format; null while there is no display.
  virtual const NativeDisplay* GetNativeDisplay() = 0;
  // Copies the image's current texture data back into its 32-bit pixels; false
  // when it has none, when the texture is stale or cannot be read.
  virtual bool ReadBackImageBits(MemoryImage* image) = 0;
  // Gives a linked image's parent back to the image-link registry.
  virtual void ReleaseImageLink(Image* texture) = 0;
  // The shared-image table holds an entry nobody refers to any more.
  virtual void NoteUnusedSharedImages() = 0;
};

// The application object every image made without one belongs to; null in
// programs without one (tools, most tests), where images register nowhere and
// use a 32-bit 8-8-8 display format.
extern ImageHost* gImageHost;

}  // namespace Kite
