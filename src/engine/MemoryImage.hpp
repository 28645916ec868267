#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Kite {

// An image held as 32-bit ARGB bits in memory. Every image registers itself
// with the application while it lives, so that images can follow the display
// through re-initialisations and be listed by the diagnostics. The display
// images derive from it and keep their surface and texture data beside the
// bits; the fields below are what the application's image dump reads.
class MemoryImage {
 public:
  // Pixel-format codes of texture data.
  enum TextureFormat : int { A8R8G8B8 = 1, A4R4G4B4 = 2, R5G6B5 = 4, Palette8 = 8 };

  MemoryImage();
  MemoryImage(const MemoryImage& other);
  MemoryImage& operator=(const MemoryImage&) = delete;
  virtual ~MemoryImage();

  int GetWidth() const { return width; }
  int GetHeight() const { return height; }

  // Discards the bits and takes the new size.
  virtual void Create(int newWidth, int newHeight);
  // Every pixel transparent black.
  void ZeroPixels();
  // The bits, built as zeros when there is nothing to build them from.
  virtual std::uint32_t* GetBits();
  void CopyInPixels(const std::uint32_t* pixels, int newWidth, int newHeight, bool commit);
  void SetTransAlpha(bool transparent, bool alpha);
  void FlagVolatile(bool isVolatileImage) { flagVolatile = isVolatileImage; }
  // The pixels changed: what is derived from them is rebuilt before the next draw.
  virtual void FlagChanged() { bitsChanged = true; }

  // Around a display initialisation: after it the image works with the new
  // display; before it the image keeps its bits and frees what came from them.
  virtual void Reattach() {}
  virtual void DropDisplayData() { GetBits(); }
  // Frees the pixel data derived from the bits.
  virtual void DropDerivedData() {}
  // The image holds a display surface.
  virtual bool HoldsSurface() const { return false; }

  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<std::uint32_t> bits;
  std::vector<std::uint8_t> colorIndices;
  std::vector<std::uint8_t> nativeAlpha;
  std::vector<std::uint8_t> rlAlphaTable;
  std::vector<std::uint8_t> rlAdditiveTable;
  std::int32_t textureFormat = 0;
  std::int32_t textureBytes = 0;  // 0: no texture data
  bool flagForced = false;
  bool flagHasTrans = false;
  bool flagHasAlpha = false;
  bool flagVolatile = false;
  bool bitsChanged = false;
  std::string filePath;
};

}  // namespace Kite
