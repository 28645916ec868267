/*
 * Keeps the state behind the drawing calls: destination, clip, translation, matrices and a stack
 * of saved states. The clip is stored in destination pixels, so a later Translate moves what is
 * drawn but not the clip.
 */
#include "engine/Graphics.hpp"

#include <algorithm>

#include "engine/Image.hpp"

namespace Kite {

Graphics::Graphics(Image* destImage) {
  mDestImage = destImage != nullptr ? destImage : &Image::Discard();
  Bind();
  mClipRect = Rect(0, 0, mDestImage->GetWidth(), mDestImage->GetHeight());
}

Graphics::Graphics(const Graphics& other) : GraphicsState(other) { Bind(); }

Graphics::~Graphics() = default;

void Graphics::Bind() { mDestImage->SetGraphics(this); }

Graphics* Graphics::Create() { return new Graphics(*this); }

// The push slices the context down to its GraphicsState, so the stack itself is not saved.
void Graphics::PushState() { mStateStack.push_back(*this); }

void Graphics::PopState() {
  if (mStateStack.empty()) return;
  // Assigning through the base class restores the state and leaves the stack in place for the pop
  // that follows.
  static_cast<GraphicsState&>(*this) = mStateStack.back();
  mStateStack.pop_back();
}

void Graphics::ClipRect(int x, int y, int width, int height) {
  mClipRect = mClipRect.Intersection(Rect(dx(x), dy(y), width, height));
}

void Graphics::ClearClipRect() {
  Bind();
  mClipRect = Rect(0, 0, mDestImage->GetWidth(), mDestImage->GetHeight());
}

void Graphics::Translate(int dx, int dy) {
  mTransX += dx;
  mTransY += dy;
}

void Graphics::SetViewMatrix(const float* matrix) { std::copy_n(matrix, 16, mViewMatrix); }
void Graphics::SetProjectionMatrix(const float* matrix) { std::copy_n(matrix, 16, mProjectionMatrix); }
void Graphics::SetWorldMatrix(const float* matrix) { std::copy_n(matrix, 16, mWorldMatrix); }
void Graphics::SetTexture0Matrix(const float* matrix) { std::copy_n(matrix, 16, mTexture0Matrix); }
void Graphics::SetTexture1Matrix(const float* matrix) { std::copy_n(matrix, 16, mTexture1Matrix); }

}  // namespace Kite
