#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/D3DVertex.hpp"
#include "engine/VertexList.hpp"
#include "platform/direct3d.hpp"

namespace Kite {

class D3DInterface;
class Graphics;
class Matrix3;
class MemoryImage;
class Rect;
struct TextureFactors;
struct TriVertex;

// One cell of a texture grid: its texture (power-of-two sides) and size.
struct TexturePiece {
  platform::IDirect3DTexture8* texture = nullptr;
  int width = 0;
  int height = 0;
};

// The grid of device textures from which the 3-D path draws an image: a
// standard piece size chosen to waste little texture memory, narrower pieces
// in the right column, lower ones in the bottom row, and a corner piece. It
// picks the texture format from the image's alpha and texture flags, uploads
// the pixels, rebuilds or re-uploads when the image changes, and can copy the
// textures back into the image's bits. Only the Direct3D interface makes and
// frees one; the image dump reads the memory its textures take and their
// format (1 A8R8G8B8, 2 A4R4G4B4, 4 R5G6B5, 0 none).
class ImageTextureGrid {
 public:
  // The part of a source rectangle that one piece holds.
  struct Part {
    platform::IDirect3DTexture8* texture = nullptr;
    float x = 0;  // from the rectangle's top-left corner
    float y = 0;
    int width = 0;
    int height = 0;
    float uLeft = 0;
    float vTop = 0;
    float uRight = 0;
    float vBottom = 0;
  };

  ImageTextureGrid() = default;
  ~ImageTextureGrid();
  ImageTextureGrid(const ImageTextureGrid&) = delete;
  ImageTextureGrid& operator=(const ImageTextureGrid&) = delete;

  // A one-piece grid over a render target's own texture, which it never releases.
  static ImageTextureGrid* WrapTexture(platform::IDirect3DTexture8* texture, int width, int height);

  void ReleaseTextures();
  // Rebuilds when the grid is unusable or the image's size, pixels or texture
  // flags changed since the last upload.
  void EnsureTextures(MemoryImage* image, platform::IDirect3DDevice8* device);
  void BuildTextures(MemoryImage* image, platform::IDirect3DDevice8* device);
  // Uploads the part of the image (a rectangle of its pixels) into the
  // pieces it touches; false, having uploaded nothing, when the textures are
  // not the grid's own or the image's alpha now asks for another format.
  bool UploadPart(MemoryImage* image, const Rect& part);
  // Cuts the image of w × h pixels into pieces under the current limits.
  void LayOutPieces(int width, int height, std::uint32_t textureFlags);
  // The texture holding image point (x, y); shortens width and height to the
  // part of the span inside that piece and gives its texture coordinates.
  platform::IDirect3DTexture8* GetPieceAt(int x, int y, int& width, int& height, float& uLeft, float& vTop,
                                          float& uRight, float& vBottom) const;
  // Copies the textures into the image's 32-bit bits; false when the grid is
  // stale or a lock fails.
  bool ReadBack(MemoryImage* image);

  // Drawing from the pieces.
  void Blt(platform::IDirect3DDevice8* device, float x, float y, const Rect& srcRect, std::uint32_t color,
           Graphics* graphics);
  void BltTransformed(platform::IDirect3DDevice8* device, const Matrix3& matrix, const Rect& srcRect,
                      std::uint32_t color, Graphics* graphics, const Rect* clipRect, float tx, float ty,
                      bool centred);
  // Untransformed triangles: corners 3i to 3i + 2 make triangle i.
  void DrawTriangles(platform::IDirect3DDevice8* device, const std::vector<TriVertex>& corners, int count,
                     std::uint32_t color, Graphics* graphics, float x, float y, const TextureFactors& factors);
  // Pre-transformed triangles through the interface's vertex batch; a
  // triangle that leaves the clip rectangle (when there is one) is cut to it.
  void DrawTrianglesTL(D3DInterface* owner, platform::IDirect3DDevice8* device, const TriVertex (*triangles)[3],
                       int count, std::uint32_t color, Graphics* graphics, float x, float y,
                       const TextureFactors& factors, const Rect* clipRect = nullptr);

  std::vector<TexturePiece> mPieces;  // row-major, across × down
  int mImageWidth = 0;
  int mImageHeight = 0;
  int mAcross = 0;
  int mDown = 0;
  int mPieceWidth = 64;
  int mPieceHeight = 64;
  std::int32_t mChangeCount = 0;
  std::int32_t mTextureMemory = 0;
  float mMaxU = 0;  // the image's extent in standard pieces
  float mMaxV = 0;
  std::int32_t mFormat = 0;
  std::uint32_t mTextureFlags = 0;
  bool mOwnsTextures = true;
  // The texel of a one-piece 32-bit texture whose texels are all alike (a
  // flat veil stretched over the screen): such a texture draws as that colour.
  std::optional<std::uint32_t> mOneTexel;

 private:
  template <typename DrawPart>
  void ForEachPart(const Rect& srcRect, DrawPart drawPart) const;
};

// A texture of the piece's size in the managed pool; null when it cannot be made.
platform::IDirect3DTexture8* CreatePieceTexture(platform::IDirect3DDevice8* device, int width, int height,
                                                int format);
// Copies the image's pixels from (x, y) into the texture, with one column and
// one row of padding where the piece is larger than the pixels it holds; only
// the part (in the piece's texels, inside the pixels it holds) when one is
// given, through a lock of that part.
void UploadPiece(platform::IDirect3DTexture8* texture, MemoryImage* image, int x, int y, int textureWidth,
                 int textureHeight, int format, const Rect* part = nullptr);
// Clips a screen polygon to the half-open rectangle and draws what remains as a fan.
void DrawClippedPolygon(platform::IDirect3DDevice8* device, const Rect& clipRect,
                        const VertexList<_D3DTLVERTEX>& polygon);
// Clips a polygon to texture coordinates 0 to 1.
void ClipToUnitSquare(VertexList<_D3DTLVERTEX>& polygon);
void ClipToUnitSquare(VertexList<D3DLitVertex>& polygon);

}  // namespace Kite
