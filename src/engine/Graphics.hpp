#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/GraphicsState.hpp"
#include "engine/Truncate.hpp"

namespace Kite {

class Matrix3;
class Transform;
struct GlyphBlit;
struct RenderChunk3D;
struct TriVertex;

// The engine's drawing API. A context translates and clips every call, picks
// the colour, binds itself to its destination image (Image::SetGraphics) and
// hands the call to one drawing slot of that image. Contexts are cheap: copy
// one to draw a part with a narrower clip or another translation.
class Graphics : public GraphicsState {
 public:
  // Draws into destImage, or, when it is null, into an image that discards
  // everything (text is still measured).
  explicit Graphics(Image* destImage);
  // The whole state of the other context, with no saved states.
  Graphics(const Graphics& other);
  Graphics& operator=(const Graphics&) = delete;
  virtual ~Graphics();

  // A copy on the heap, owned by the caller.
  Graphics* Create();

  // Saved states, last in first out; popping an empty stack does nothing.
  void PushState();
  void PopState();

  // Narrows the clip to the rectangle (translation applied); it never grows.
  void ClipRect(int x, int y, int width, int height);
  // The clip becomes the whole destination.
  void ClearClipRect();
  void Translate(int dx, int dy);

  void SetColor(const Color& color) { mColor = color; }
  const Color& GetColor() const { return mColor; }
  void SetFont(Font* font) { mFont = font; }
  Font* GetFont() const { return mFont; }
  void SetDrawMode(int drawMode) { mDrawMode = drawMode; }
  int GetDrawMode() const { return mDrawMode; }
  void SetColorizeImages(bool colorize) { mColorizeImages = colorize; }
  bool GetColorizeImages() const { return mColorizeImages; }
  void SetFastStretch(bool fast) { mFastStretch = fast; }
  bool GetFastStretch() const { return mFastStretch; }
  void SetLinearBlend(bool linear) { mLinearBlend = linear; }
  void SetLinkedTexture(Image* texture) { mLinkedTexture = texture; }
  Image* GetLinkedTexture() const { return mLinkedTexture; }
  void SetNoCulling(bool noCulling) { mNoCulling = noCulling; }
  bool GetNoCulling() const { return mNoCulling; }
  void SetWrapU0(bool wrap) { mWrapU0 = wrap; }
  void SetWrapV0(bool wrap) { mWrapV0 = wrap; }
  void SetWrapU1(bool wrap) { mWrapU1 = wrap; }
  void SetWrapV1(bool wrap) { mWrapV1 = wrap; }
  bool GetWrapU0() const { return mWrapU0; }
  bool GetWrapV0() const { return mWrapV0; }
  bool GetWrapU1() const { return mWrapU1; }
  bool GetWrapV1() const { return mWrapV1; }
  void SetFog(bool fog) { mFog = fog; }
  bool GetFog() const { return mFog; }
  void SetFogColor(const Color& color) { mFogColor = color; }
  const Color& GetFogColor() const { return mFogColor; }
  void SetFogDensity(float density) { mFogDensity = density; }
  float GetFogDensity() const { return mFogDensity; }
  int GetTextureColorOp() const { return mTextureColorOp; }
  int GetSrcBlend() const { return mSrcBlend; }
  int GetDestBlend() const { return mDestBlend; }
  void SetViewMatrix(const float* matrix);
  void SetProjectionMatrix(const float* matrix);
  void SetWorldMatrix(const float* matrix);
  void SetTexture0Matrix(const float* matrix);
  void SetTexture1Matrix(const float* matrix);
  const float* GetViewMatrix() const { return mViewMatrix; }
  const float* GetProjectionMatrix() const { return mProjectionMatrix; }
  const float* GetWorldMatrix() const { return mWorldMatrix; }
  const float* GetTexture0Matrix() const { return mTexture0Matrix; }
  const float* GetTexture1Matrix() const { return mTexture1Matrix; }

  // Fills, outlines (width + 1 by height + 1 pixels) and lines in the colour.
  void FillRect(int x, int y, int width, int height);
  void FillRect(const Rect& rect);
  void DrawRect(int x, int y, int width, int height);
  void DrawRect(const Rect& rect);
  void DrawLine(int x1, int y1, int x2, int y2);

  // Images, in the colour when colorizing, else untinted. Integer positions are
  // clipped here; stretched, fractional, rotated and matrix draws hand the clip
  // on to the destination.
  void DrawImage(Image* image, int x, int y);
  void DrawImage(Image* image, int x, int y, const Rect& srcRect);
  // DrawImage(image, glyph.x, glyph.y, glyph.src) for each glyph in turn,
  // handed to the destination in one call.
  void DrawGlyphs(Image* image, const GlyphBlit* glyphs, std::size_t count);
  void DrawImage(Image* image, int x, int y, int width, int height);
  void DrawImage(Image* image, const Rect& destRect, const Rect& srcRect);
  void DrawImageF(Image* image, float x, float y);
  void DrawImageF(Image* image, float x, float y, const Rect& srcRect);
  void DrawImageMirror(Image* image, int x, int y, bool mirror);
  void DrawImageMirror(Image* image, int x, int y, const Rect& srcRect, bool mirror);
  void DrawImageMirror(Image* image, const Rect& destRect, const Rect& srcRect, bool mirror);
  // Turned by angle (radians, counter-clockwise on screen) about the centre,
  // relative to the source's top-left; a null source is the whole image.
  void DrawImageRotated(Image* image, int x, int y, double angle, int centerX, int centerY, const Rect* srcRect);
  void DrawImageRotatedF(Image* image, float x, float y, double angle, float centerX, float centerY,
                         const Rect* srcRect);
  void DrawImageMatrix(Image* image, const Matrix3& matrix, const Rect& srcRect, float x, float y);
  // The source's centre lands on (x, y) moved by the transform; simple
  // transforms take the cheaper plain, mirrored, stretched or rotated draws.
  void DrawImageTransform(Image* image, const Transform& transform, float x, float y);
  void DrawImageTransformF(Image* image, const Transform& transform, float x, float y);
  void DrawImageTransformF(Image* image, const Transform& transform, const Rect& srcRect, float x, float y);
  void DrawTrianglesTex(Image* texture, const TriVertex (*triangles)[3], int count);
  void DrawTrianglesTex3D(Image* texture, const RenderChunk3D* chunk, int count);
  // A nine-slice box: corners as they are, edges and centre tiled.
  void DrawImageBox(const Rect& srcRect, const Rect& destRect, Image* image);
  void DrawImageBox(const Rect& destRect, Image* image);
  void BeginDraw();
  void EndDraw();

  // Text through the font, with colour tags while mColorTags is set. Every
  // routine but DrawString needs a font.
  void DrawString(const std::wstring& text, int x, int y);
  // Draws (or only measures) characters offset .. offset + length - 1 (length
  // -1: to the end) justified -1 left, 0 centred or 1 right in width; oldColor
  // -1 makes the "oldclr" tag restore the colour of the call. Returns the width.
  int WriteString(const std::wstring& text, int x, int y, int width, int justification, bool draw, int offset,
                  int length, int oldColor);
  // Breaks the text into lines inside rect; lineSpacing -1 is the font's,
  // maxChars -1 no limit; maxWidth and lastWidth may be null. Returns the height.
  int WriteWordWrapped(const Rect& rect, const std::wstring& text, int lineSpacing, int justification,
                       int* maxWidth, int maxChars, int* lastWidth);
  int GetWordWrappedHeight(int width, const std::wstring& text, int lineSpacing, int* maxWidth);

 private:
  // A position with the translation added, truncated toward zero.
  int dx(int x) const { return TruncateToInt(mTransX + static_cast<float>(x)); }
  int dy(int y) const { return TruncateToInt(mTransY + static_cast<float>(y)); }
  const Color& ImageColor() const;
  void Bind();
  void DrawImageTransformed(Image* image, const Transform& transform, const Rect& srcRect, float x, float y,
                            bool fractional);
  int WriteLimited(const std::wstring& text, int x, int y, int width, int justification, int offset, int length,
                   int oldColor, int maxChars);

  std::vector<GraphicsState> mStateStack;
};

// Cuts the segment to the rectangle's pixels, whose last column and row are
// x + width - 1 and y + height - 1; false when nothing is left. The end points
// may come back swapped.
bool ClipLine(double& x1, double& y1, double& x2, double& y2, const Rect& clip);

}  // namespace Kite
