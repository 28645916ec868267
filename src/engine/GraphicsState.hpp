#pragma once

#include <cstdint>

#include "engine/Color.hpp"
#include "engine/Rect.hpp"

namespace Kite {

class Font;
class Image;

// The drawing state of a Graphics, a plain record copied as a whole when a
// state is saved or a context copied. The fog, linked texture, blend factors,
// culling, wrap flags and matrices are read only on the 3-D paths.
class GraphicsState {
 public:
  Image* mDestImage = nullptr;     // never null once a context is made
  Image* mLinkedTexture = nullptr; // 3-D: the alpha of everything drawn is multiplied by its alpha
  float mTransX = 0;
  float mTransY = 0;
  float mScaleX = 1;  // image scale of DrawImage
  float mScaleY = 1;
  float mScaleOrigX = 0;  // fixed point of that scale
  float mScaleOrigY = 0;
  float mFogDensity = 0;
  Rect mClipRect;  // in destination pixels, translation applied
  Color mColor = Color(0, 0, 0, 255);
  Color mFogColor = Color(0, 0, 0, 255);
  Font* mFont = nullptr;  // not owned
  std::int32_t mDrawMode = 0;  // 0 normal, 1 additive, 2 multiply
  bool mColorizeImages = false;
  bool mFastStretch = false;
  bool mColorTags = true;  // text treats "^" sequences as colour tags
  bool mLinearBlend = true;
  std::int32_t mTextureColorOp = 4;  // modulate
  std::int32_t mSrcBlend = 5;        // source alpha
  std::int32_t mDestBlend = 6;       // inverse source alpha
  bool mNoCulling = true;
  bool mFog = false;
  bool mWrapU0 = true;
  bool mWrapV0 = true;
  bool mWrapU1 = true;
  bool mWrapV1 = true;
  // Row-major 4 × 4 matrices of the 3-D triangle path; identity until set.
  float mViewMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  float mProjectionMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  float mWorldMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  float mTexture0Matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  float mTexture1Matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

}  // namespace Kite
