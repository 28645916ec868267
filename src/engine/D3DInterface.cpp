// The Direct3D 8 device of the display: creation over the display's window,
// texture limits from the caps, the per-draw state, the images that own
// texture grids, and the end of every frame with device loss and reset.
#include "engine/D3DInterface.hpp"

#include <exception>

#include "corva/ProfileScope.hpp"
#include "engine/DDInterface.hpp"
#include "engine/Graphics.hpp"
#include "engine/ImageTextureGrid.hpp"
#include "engine/KiteAppBase.hpp"
#include "engine/MemoryImage.hpp"
#include "engine/RTImage.hpp"
#include "engine/Resource.hpp"
#include "engine/TextureLimits.hpp"
#include "engine/VertexBuffer.hpp"

namespace Kite {

using namespace platform;

namespace {

constexpr std::uint32_t kSdkVersion = 220;
constexpr int kBackBufferCount = 2;
constexpr int kMaxTextureSide = 2048;

bool WindowMinimized() { return gAppBase != nullptr && gAppBase->minimized; }

std::uint32_t FloatBits(float value) {
  std::uint32_t bits = 0;
  static_assert(sizeof(bits) == sizeof(value));
  __builtin_memcpy(&bits, &value, sizeof(bits));
  return bits;
}

void SetTextureLimitsFromCaps(const D3DCAPS8& caps) {
  TextureLimits limits;
  limits.minWidth = limits.minHeight = 2;
  limits.maxWidth = static_cast<int>(caps.MaxTextureWidth);
  limits.maxHeight = static_cast<int>(caps.MaxTextureHeight);
  limits.maxAspect = static_cast<int>(caps.MaxTextureAspectRatio);
  if (limits.maxWidth == 0) {
    limits.minWidth = limits.minHeight = limits.maxWidth = limits.maxHeight = 64;
    limits.maxAspect = 1;
  }
  if (limits.maxWidth > kMaxTextureSide) limits.maxWidth = kMaxTextureSide;
  if (limits.maxHeight > kMaxTextureSide) limits.maxHeight = kMaxTextureSide;
  if (limits.maxAspect == 0) limits.maxAspect = 65536;
  limits.formats = TEXFMT_A8R8G8B8 | TEXFMT_A4R4G4B4 | TEXFMT_R5G6B5;
  gTextureLimits = limits;
  gCurrentTextureFilter = 0;
}

}  // namespace

D3DInterface::D3DInterface() {
  gTextureLimits = TextureLimits{};
  try {
    mD3D = Direct3DCreate8(kSdkVersion);
  } catch (const std::exception&) {
    mD3D = nullptr;  // no 3-D path on this system; the display stays on DirectDraw
  }
}

D3DInterface::~D3DInterface() {
  Cleanup();
  if (mD3D != nullptr) {
    mD3D->Release();
    mD3D = nullptr;
  }
}

bool D3DInterface::Init(DDInterface* display) {
  gD3DErrorText.clear();
  mDisplay = display;
  mWindow = display->mHWnd;
  mWidth = display->mDisplayWidth;
  mHeight = display->mDisplayHeight;
  mRefreshRate = static_cast<int>(display->mRefreshRate);
  const Rect& rect = display->mPresentationRect;
  mPresentLeft = rect.x;
  mPresentTop = rect.y;
  mPresentRight = rect.x + rect.width;
  mPresentBottom = rect.y + rect.height;
  mWindowed = display->mIsWindowed;
  return InitDevice();
}

bool D3DInterface::InitDevice() {
  if (mD3D == nullptr) return false;
  mPresentParams = D3DPRESENT_PARAMETERS{};
  mPresentParams.BackBufferWidth = static_cast<std::uint32_t>(mWidth);
  mPresentParams.BackBufferHeight = static_cast<std::uint32_t>(mHeight);
  mPresentParams.BackBufferCount = kBackBufferCount;
  mBackBuffersToClear = kBackBufferCount;
  mPresentParams.EnableAutoDepthStencil = 0;

  D3DDISPLAYMODE mode{};
  if (CheckD3DError(mD3D->GetAdapterDisplayMode(0, &mode), "") || mode.Format == D3DFMT_UNKNOWN) return false;
  mPresentParams.BackBufferFormat = mode.Format;
  mPresentParams.Windowed = mWindowed ? 1 : 0;
  mPresentParams.hDeviceWindow = mWindow;
  if (!mWindowed) {
    mPresentParams.FullScreen_RefreshRateInHz = 0;
    mPresentParams.FullScreen_PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
  }
  const bool waitForVSync = gAppBase != nullptr && gAppBase->waitForVSync;
  mPresentParams.SwapEffect = waitForVSync ? D3DSWAPEFFECT_COPY_VSYNC : D3DSWAPEFFECT_DISCARD;
  if (waitForVSync) {
    // A copying swap effect takes exactly one back buffer: with two the
    // runtime refuses the device and the 3-D path would never start.
    mPresentParams.BackBufferCount = 1;
    mBackBuffersToClear = 1;
  }

  if (CheckD3DError(mD3D->CreateDevice(0, D3DDEVTYPE_HAL, mWindow, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                                       &mPresentParams, &mDevice),
                    "CreateDevice")) {
    mDevice = nullptr;
    return false;
  }
  D3DCAPS8 caps{};
  if (CheckD3DError(mDevice->GetDeviceCaps(&caps), "")) return false;
  SetTextureLimitsFromCaps(caps);
  SetupViewport();
  mDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
  return true;
}

void D3DInterface::SetupViewport() {
  if (mDevice == nullptr) return;
  // The whole back buffer, the game's picture, which the present stretches over the window's client area.
  // That area is the picture's size but in a window fitted into a smaller desktop: a viewport of its size
  // would cut the picture's right and bottom off there.
  mViewport = D3DVIEWPORT8{};
  mViewport.Width = mPresentParams.BackBufferWidth;
  mViewport.Height = mPresentParams.BackBufferHeight;
  mViewport.MinZ = 0.0f;
  mViewport.MaxZ = 1.0f;
  mDevice->SetViewport(&mViewport);
}

bool D3DInterface::PrepareDraw(Graphics* graphics) {
  if (WindowMinimized() || mDevice == nullptr) return false;
  IDirect3DDevice8* device = mDevice;
  device->SetTextureStageState(0, D3DTSS_COLOROP,
                               graphics != nullptr ? static_cast<std::uint32_t>(graphics->GetTextureColorOp())
                                                   : D3DTOP_ADDSIGNED);
  const bool noCulling = graphics == nullptr || graphics->GetNoCulling();
  device->SetRenderState(D3DRS_CULLMODE, noCulling ? D3DCULL_NONE : D3DCULL_CCW);
  device->SetRenderState(D3DRS_CLIPPING, 1);
  if (graphics != nullptr && graphics->GetFog()) {
    device->SetRenderState(D3DRS_FOGENABLE, 1);
    device->SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_EXP);
    device->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_EXP);
    device->SetRenderState(D3DRS_FOGCOLOR, graphics->GetFogColor().ToARGB());
    device->SetRenderState(D3DRS_FOGDENSITY, FloatBits(graphics->GetFogDensity()));
    device->SetRenderState(D3DRS_RANGEFOGENABLE, 1);
  } else {
    device->SetRenderState(D3DRS_FOGENABLE, 0);
  }

  Image* linked = graphics != nullptr ? graphics->GetLinkedTexture() : nullptr;
  if (linked != nullptr) {
    if (!EnsureImageTextures(linked)) return false;
    auto* linkedImage = dynamic_cast<MemoryImage*>(linked);
    ImageTextureGrid* grid = linkedImage->mTextureData;
    device->SetTexture(1, grid->mPieces.empty() ? nullptr : grid->mPieces.front().texture);
    device->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 1);
    device->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_CURRENT);
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    device->SetTextureStageState(1, D3DTSS_ALPHAARG1, D3DTA_CURRENT);
    device->SetTextureStageState(1, D3DTSS_ALPHAARG2, D3DTA_TEXTURE);
    device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  } else {
    device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    device->SetTexture(1, nullptr);
  }

  device->SetRenderState(D3DRS_SRCBLEND, graphics != nullptr ? static_cast<std::uint32_t>(graphics->GetSrcBlend())
                                                              : D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, graphics != nullptr
                                              ? static_cast<std::uint32_t>(graphics->GetDestBlend())
                                              : D3DBLEND_INVSRCALPHA);
  if (mSceneOpen) return true;
  device->BeginScene();
  SetFrameState();
  mSceneOpen = true;
  gCurrentTextureFilter = 0;
  return true;
}

// The fixed 2-D state of a frame; fully transparent texels are never written.
void D3DInterface::SetFrameState() {
  IDirect3DDevice8* device = mDevice;
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
  device->SetRenderState(D3DRS_LIGHTING, 0);
  device->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_POINT);
  device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_POINT);
  device->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTEXF_POINT);
  device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  device->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP);
  device->SetTextureStageState(0, D3DTSS_ADDRESSV, D3DTADDRESS_CLAMP);
  device->SetRenderState(D3DRS_DITHERENABLE, 1);
  device->SetRenderState(D3DRS_SPECULARENABLE, 0);
  device->SetRenderState(D3DRS_ZWRITEENABLE, 0);
  device->SetRenderState(D3DRS_ZENABLE, 0);
  device->SetRenderState(D3DRS_FILLMODE, D3DFILL_SOLID);
  device->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
  device->SetRenderState(D3DRS_ALPHAREF, 0);
  device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
}

CriticalLock& D3DInterface::SetLock() { return mDisplay != nullptr ? mDisplay->mLock : mOwnLock; }

bool D3DInterface::EnsureImageTextures(Image* source) {
  auto* image = dynamic_cast<MemoryImage*>(source);
  // An image without pixels has no pieces, and every draw needs one.
  if (image == nullptr || mDevice == nullptr || image->mWidth <= 0 || image->mHeight <= 0) return false;
  if (IDirect3DTexture8* own = image->GetRenderTexture();
      own != nullptr && IsPowerOfTwo(image->mWidth) && IsPowerOfTwo(image->mHeight)) {
    // The render target's own texture, wrapped without a reference: the image
    // keeps owning it.
    if (image->mTextureData == nullptr) {
      CriticalLock::Lock hold(SetLock());
      mTexturedImages.insert(image);
    }
    delete image->mTextureData;
    image->mTextureData = ImageTextureGrid::WrapTexture(own, image->mWidth, image->mHeight);
    return true;
  }
  const bool made = image->mTextureData == nullptr;
  if (made) {
    image->mTextureData = new ImageTextureGrid();
    CriticalLock::Lock hold(SetLock());
    mTexturedImages.insert(image);
  }
  const bool dropBits = made && image->mDropBitsWanted;
  image->mTextureData->EnsureTextures(image, mDevice);
  if (dropBits) image->DropBits();
  return image->mTextureData->mFormat != 0;
}

bool D3DInterface::ReadBackImageBits(MemoryImage* image) {
  return image->mTextureData != nullptr && image->mTextureData->ReadBack(image);
}

// Only the grids this interface made, those of its textured images, are its to free.
void D3DInterface::ForgetImage(MemoryImage* image) {
  CriticalLock::Lock hold(SetLock());
  if (image->mTextureData == nullptr || mTexturedImages.erase(image) == 0) return;
  delete image->mTextureData;
  image->mTextureData = nullptr;
}

bool D3DInterface::IsTexturedImage(MemoryImage* image) {
  CriticalLock::Lock hold(SetLock());
  return mTexturedImages.count(image) != 0;
}

bool D3DInterface::Flush() {
  corva::ProfileScope scope("D3DInterface::Flush()");
  if (mSceneOpen) {
    if (mDevice != nullptr) mDevice->EndScene();
    mSceneOpen = false;
    gD3DErrorText.clear();
  }
  if (mDevice == nullptr) return true;
  const HRESULT state = mDevice->TestCooperativeLevel();
  if (state == D3DERR_DEVICELOST) return false;
  if (state == D3DERR_DEVICENOTRESET) {
    ReleaseDeviceObjects();
    return mDevice->Reset(&mPresentParams) == 0;
  }
  mDevice->Present(nullptr, nullptr, nullptr, nullptr);
  if (mBackBuffersToClear > 0) {
    mDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 0.0f, 0);
    --mBackBuffersToClear;
  }
  return true;
}

// Under the display's lock: the loading thread may be making or freeing an
// image, which enters or leaves the textured set under the same lock.
void D3DInterface::ReleaseDeviceObjects() {
  CriticalLock::Lock hold(SetLock());
  for (MemoryImage* image : mTexturedImages) {
    // An image that dropped its bits holds its pixels only in the textures:
    // they come back into memory before the textures go.
    if (!image->mBits && !image->mPaletteIndices && !image->mNativeAlpha) image->GetBits();
    delete image->mTextureData;
    image->mTextureData = nullptr;
  }
  mTexturedImages.clear();
  // cleanup may make an image leave the set: walk a copy.
  const std::set<RTImage*> targets = std::move(mRTImages);
  mRTImages.clear();
  for (RTImage* image : targets) image->cleanup();
  for (Resource* resource : std::vector<Resource*>(mResources)) resource->ReleaseDeviceObjects();
  mVertexBuffers.clear();
}

void D3DInterface::Cleanup() {
  CriticalLock::Lock hold(SetLock());
  ReleaseDeviceObjects();
  if (mDevice != nullptr) {
    mDevice->Release();
    mDevice = nullptr;
  }
  mSceneOpen = false;
}

void D3DInterface::AddRTImage(RTImage* image) { mRTImages.insert(image); }

void D3DInterface::RemoveRTImage(RTImage* image) { mRTImages.erase(image); }

}  // namespace Kite
