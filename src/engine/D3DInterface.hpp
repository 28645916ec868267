#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "engine/CriticalLock.hpp"
#include "engine/Direct3DPath.hpp"
#include "engine/Rect.hpp"
#include "platform/direct3d.hpp"

namespace Kite {

class Color;
class Graphics;
class Image;
class Matrix3;
class RTImage;
class Resource;
class VertexBuffer;
struct Point;
struct TriVertex;

// Where a triangle call reads its textures: offset and scale of the source's
// first texture coordinates and of the linked texture's second ones, so that a
// sub-rectangle image draws from its parent's texture.
struct TextureFactors {
  float uOffset = 0;
  float vOffset = 0;
  float uScale = 1;
  float vScale = 1;
  float u2Offset = 0;
  float v2Offset = 0;
  float u2Scale = 1;
  float v2Scale = 1;
};

// The display's Direct3D 8 back end: the device over the display's window,
// the texture limits from its caps, the per-draw device state from a drawing
// context, the drawing of fills, lines, polygons and blits with the blending
// of each draw mode, the end of every frame with its present, and device loss
// and reset. It owns the device, the texture grids it made, its set of
// render-target images, its resource list and its vertex-buffer pool.
//
// All calls come from the main thread. The set of textured images is changed
// only under the display's critical section, and every release of device
// objects takes that section too, so that an image made or freed on the
// loading thread never meets a half-released set.
class D3DInterface : public Direct3DPath {
 public:
  D3DInterface();
  ~D3DInterface() override;
  D3DInterface(const D3DInterface&) = delete;
  D3DInterface& operator=(const D3DInterface&) = delete;

  // Direct3DPath.
  bool Init(DDInterface* display) override;
  bool HasDevice() override { return mDevice != nullptr; }
  bool Flush() override;
  // The display lets its device go (its clean-up or its end): the display is
  // forgotten until the next Init.
  void ReleaseDevice() override {
    Cleanup();
    mDisplay = nullptr;
  }
  void ForgetImage(MemoryImage* image) override;
  bool ReadBackImageBits(MemoryImage* image) override;
  D3DInterface* Drawing() override { return this; }
  // A reference that expires when the interface goes: what may outlive the
  // interface (its images) holds this, never the bare pointer.
  std::weak_ptr<D3DInterface> WeakReference() const { return mSelf; }

  // Device creation and the per-draw state.
  bool InitDevice();
  void SetupViewport();
  // Prepares the device for one draw from the context (or none); false, and
  // nothing is drawn, while minimised, without a device, or when the linked
  // texture cannot be made.
  bool PrepareDraw(Graphics* graphics);
  // Makes sure the image has a texture grid that holds its current pixels;
  // false when it cannot have one.
  bool EnsureImageTextures(Image* image);

  // Drawing.
  void SetupDrawMode(int drawMode, Graphics* graphics);
  void DrawLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode, Graphics* graphics);
  void FillRect(const Rect& rect, const Color& color, int drawMode, Graphics* graphics);
  void FillPoly(const Point* points, int count, const Rect* clipRect, const Color& color, int drawMode,
                int offsetX, int offsetY, Graphics* graphics);
  void Blt(Image* source, float x, float y, const Rect& srcRect, const Color& color, int drawMode,
           Graphics* graphics, bool linear);
  void BltMirror(Image* source, float x, float y, const Rect& srcRect, const Color& color, int drawMode,
                 Graphics* graphics, bool linear);
  void BltClipF(Image* source, float x, float y, const Rect& srcRect, const Rect& clipRect, const Color& color,
                int drawMode, Graphics* graphics);
  // A fractional blit clipped to the rectangle: the plain linear blit when the
  // clip leaves it whole, the clipping one when it leaves a part, else nothing.
  void BltF(Image* source, float x, float y, const Rect& srcRect, const Rect& clipRect, const Color& color,
            int drawMode, Graphics* graphics);
  void StretchBlt(Image* source, const Rect& destRect, const Rect& srcRect, const Rect& clipRect,
                  const Color& color, int drawMode, bool fast, Graphics* graphics, bool mirror);
  void BltRotated(Image* source, float x, float y, const Rect& clipRect, const Color& color, int drawMode,
                  double angle, float centerX, float centerY, const Rect& srcRect, Graphics* graphics);
  void BltTransformed(Image* source, const Rect* clipRect, const Color& color, int drawMode, const Rect& srcRect,
                      const Matrix3& matrix, bool linear, Graphics* graphics, float offsetX, float offsetY,
                      bool centred);
  // Pre-transformed textured triangles, through the vertex batch, cut to the
  // clip rectangle when there is one.
  void DrawTrianglesTex(const TriVertex (*triangles)[3], int count, const Color& color, int drawMode,
                        Image* source, Graphics* graphics, float x, float y, bool linear,
                        const TextureFactors& factors, const Rect* clipRect = nullptr);
  // Untransformed triangles (three corners each, in order) through the
  // context's world, view, projection and texture matrices.
  void DrawTrianglesTex3D(const std::vector<TriVertex>& corners, int count, const Color& color, int drawMode,
                          Image* source, Graphics* graphics, float x, float y, bool linear,
                          const TextureFactors& factors);

  // Releases every texture grid, render-target texture and default-pool
  // buffer; each is made again on first use.
  void ReleaseDeviceObjects();
  // ReleaseDeviceObjects, then the device.
  void Cleanup();
  void AddRTImage(RTImage* image);
  void RemoveRTImage(RTImage* image);

  // Device resources and the vertex-buffer pool.
  void AddResource(Resource* resource);
  void RemoveResource(Resource* resource);
  // True when the device refused the stream.
  bool SetStreamSource(std::uint32_t stream, VertexBuffer* buffer, std::uint32_t stride);
  // A free pooled buffer of the vertex format with room for count vertices
  // (at least 1000), made or replaced as needed.
  VertexBuffer* GetVertexBuffer(std::uint32_t vertexFormat, std::uint32_t stride, std::uint32_t count,
                                std::uint32_t usage);

  platform::IDirect3DDevice8* GetDevice() const { return mDevice; }
  bool IsTexturedImage(MemoryImage* image);
  bool IsRenderTargetImage(RTImage* image) const { return mRTImages.count(image) != 0; }
  std::size_t ResourceCount() const { return mResources.size(); }
  std::size_t VertexBufferPoolSize() const { return mVertexBuffers.size(); }

  platform::WindowHandle mWindow = nullptr;
  int mWidth = 640;
  int mHeight = 480;
  int mRefreshRate = 60;
  int mBackBuffersToClear = 0;
  platform::IDirect3D8* mD3D = nullptr;
  platform::IDirect3DDevice8* mDevice = nullptr;
  platform::D3DVIEWPORT8 mViewport{};
  int mPresentLeft = 0;
  int mPresentTop = 0;
  int mPresentRight = 0;
  int mPresentBottom = 0;
  bool mSceneOpen = false;
  bool mWindowed = true;
  platform::D3DPRESENT_PARAMETERS mPresentParams{};

 private:
  // The display's critical section once Init has seen the display; before
  // that, one of our own.
  CriticalLock& SetLock();
  void SetUntexturedState();
  void DrawUntextured(std::uint32_t primitive, std::uint32_t count, const void* vertices, const char* context);
  bool PrepareTexturedDraw(Image* source, int drawMode, Graphics* graphics, bool linear);
  void SetTransforms(Graphics* graphics);
  void SetFrameState();

  std::set<MemoryImage*> mTexturedImages;
  std::set<RTImage*> mRTImages;
  std::vector<Resource*> mResources;
  std::vector<std::shared_ptr<VertexBuffer>> mVertexBuffers;
  DDInterface* mDisplay = nullptr;
  CriticalLock mOwnLock;
  // Owns nothing: only its expiry, when the interface is destroyed, matters.
  std::shared_ptr<D3DInterface> mSelf{this, [](D3DInterface*) {}};
};

// The factors of a triangle call: a linked sub-image source is replaced by
// the image holding its pixels, and so is a linked sub-image that the context
// uses as its linked texture (the context keeps the replacement).
TextureFactors ResolveTriangleTextures(Image*& source, Graphics* graphics);

// Writes stage 0's filter (linear or point) when the wish differs from what
// the device was last given.
void SetTextureFilter(platform::IDirect3DDevice8* device, std::uint8_t linear);

}  // namespace Kite
