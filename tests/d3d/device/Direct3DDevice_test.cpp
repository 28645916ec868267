/*
 * Drives a software Direct3D 8 device through its public interfaces and checks results, reference
 * counts, pixels and the journal of calls. The fixture holds the d3d object, the window and the
 * device; a test first calls MakeDevice or CreateDevice and then works on that one device. Limits
 * and failures are injected through the settings in direct3d_driver(), while
 * live_direct3d_counts() tells which objects still exist apart from their public counts. Pictures
 * are read back through Frame, texture_picture, surface_picture and presented_picture.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <stdexcept>
#include <thread>
#include <string>
#include <vector>

#include "d3d/device/device_test_support.hpp"

namespace {

using namespace platform;
using d3d_test::DeviceTest;
using d3d_test::TLVertex;

using Direct3DCreation = DeviceTest;

TEST_F(Direct3DCreation, MakesADeviceWithTheDisplayModeAndTheTextureLimitsOfTheDriver) {
  // Only the width is lowered, so the caps below must still report 2048 for the height: the two
  // limits are separate settings.
  direct3d_driver().max_texture_width = 1024;
  direct3d_driver().max_texture_aspect_ratio = 8;
  ASSERT_NE(d3d, nullptr);
  D3DDISPLAYMODE mode;
  ASSERT_EQ(d3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode), D3D_OK);
  EXPECT_EQ(mode.Format, D3DFMT_X8R8G8B8);

  D3DPRESENT_PARAMETERS parameters = Parameters(32, 16);
  parameters.BackBufferFormat = D3DFMT_UNKNOWN;  // a window takes the desktop's format
  // Two back buffers make index 1 valid for the GetBackBuffer call below.
  parameters.BackBufferCount = 2;
  ASSERT_EQ(d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                              &parameters, &device),
            D3D_OK);
  EXPECT_EQ(parameters.BackBufferFormat, D3DFMT_X8R8G8B8);
  D3DCAPS8 caps;
  ASSERT_EQ(device->GetDeviceCaps(&caps), D3D_OK);
  EXPECT_EQ(caps.MaxTextureWidth, 1024u);
  EXPECT_EQ(caps.MaxTextureHeight, 2048u);
  EXPECT_EQ(caps.MaxTextureAspectRatio, 8u);

  // No viewport has been set, so this is the device's initial one, which covers the whole 32 by 16
  // back buffer.
  D3DVIEWPORT8 viewport;
  ASSERT_EQ(device->GetViewport(&viewport), D3D_OK);
  EXPECT_EQ(viewport.Width, 32u);
  EXPECT_EQ(viewport.Height, 16u);
  IDirect3DSurface8* second = nullptr;
  ASSERT_EQ(device->GetBackBuffer(1, D3DBACKBUFFER_TYPE_MONO, &second), D3D_OK);
  D3DSURFACE_DESC desc;
  ASSERT_EQ(second->GetDesc(&desc), D3D_OK);
  EXPECT_EQ(desc.Width, 32u);
  EXPECT_EQ(desc.Usage, D3DUSAGE_RENDERTARGET);
  second->Release();
  IDirect3DTexture8* texture = nullptr;
  // The three sizes separate the two limits. A width of 2048 is over 1024; 1024 by 64 is within
  // the width but has a ratio of 16, over 8; 512 by 64 has a ratio of exactly 8 and is accepted,
  // so the limit is inclusive.
  EXPECT_EQ(device->CreateTexture(2048, 64, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3DERR_INVALIDCALL);
  EXPECT_EQ(device->CreateTexture(1024, 64, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3DERR_INVALIDCALL)
      << "past the aspect ratio";
  EXPECT_EQ(device->CreateTexture(512, 64, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3D_OK);
  texture->Release();
}

TEST_F(Direct3DCreation, InjectedFailuresFailTheirCallOnceAndTheNextSucceeds) {
  struct Case {
    const char* what;
    // A pointer to member lets one loop arm a different countdown in the driver settings for each
    // case.
    int Direct3DDriverSettings::*countdown;
    // The fixture comes in as an argument and its device is read when the call runs, so the table
    // can be built before MakeDevice has set the device.
    std::function<HRESULT(DeviceTest&)> call;
    HRESULT expected;
  };
  const std::vector<Case> cases = {
      {"display mode", &Direct3DDriverSettings::fail_display_mode,
       [](DeviceTest& t) {
         D3DDISPLAYMODE mode;
         return t.d3d->GetAdapterDisplayMode(0, &mode);
       },
       D3DERR_NOTAVAILABLE},
      {"caps", &Direct3DDriverSettings::fail_caps,
       [](DeviceTest& t) {
         D3DCAPS8 caps;
         return t.device->GetDeviceCaps(&caps);
       },
       D3DERR_INVALIDCALL},
      {"texture", &Direct3DDriverSettings::fail_texture_creation,
       [](DeviceTest& t) {
         IDirect3DTexture8* texture = nullptr;
         const HRESULT result = t.device->CreateTexture(8, 8, 1, 0, D3DFMT_R5G6B5, D3DPOOL_MANAGED, &texture);
         // The same call is made three times and succeeds in two of them, so whatever it created
         // is released here and nothing piles up on the device.
         if (texture != nullptr) texture->Release();
         return result;
       },
       D3DERR_OUTOFVIDEOMEMORY},
      {"vertex buffer", &Direct3DDriverSettings::fail_vertex_buffer_creation,
       [](DeviceTest& t) {
         IDirect3DVertexBuffer8* buffer = nullptr;
         const HRESULT result = t.device->CreateVertexBuffer(400, D3DUSAGE_DYNAMIC, 0x2C4, D3DPOOL_DEFAULT, &buffer);
         if (buffer != nullptr) buffer->Release();
         return result;
       },
       D3DERR_OUTOFVIDEOMEMORY},
      {"image surface", &Direct3DDriverSettings::fail_surface_creation,
       [](DeviceTest& t) {
         IDirect3DSurface8* surface = nullptr;
         const HRESULT result = t.device->CreateImageSurface(4, 4, D3DFMT_A8R8G8B8, &surface);
         if (surface != nullptr) surface->Release();
         return result;
       },
       D3DERR_OUTOFVIDEOMEMORY},
  };
  ASSERT_TRUE(MakeDevice(8, 8));
  for (const Case& c : cases) {
    // The countdown names which call from now fails: with 2 the first passes, the second fails and
    // the third passes because the countdown is spent. A value of 1 would fail the very next call.
    direct3d_driver().*c.countdown = 2;
    EXPECT_EQ(c.call(*this), D3D_OK) << c.what << ": the first call from now";
    EXPECT_EQ(c.call(*this), c.expected) << c.what << ": the second";
    EXPECT_EQ(c.call(*this), D3D_OK) << c.what << ": the third";
  }

  // This failure is chosen by the name of the call instead of a countdown. It hits the next
  // DrawPrimitiveUP and is then used up, as the second Draw shows.
  direct3d_driver().fail_call = "DrawPrimitiveUP";
  direct3d_driver().fail_call_result = E_FAIL;
  EXPECT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2, d3d_test::Quad(0, 0, 4, 4)), E_FAIL);
  EXPECT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2, d3d_test::Quad(0, 0, 4, 4)), D3D_OK);
  // Draw closes its scene after drawing, so the last entry is the EndScene of the second Draw and
  // not the draw itself.
  EXPECT_EQ(device_journal(device).back().result, D3D_OK);
}

TEST_F(Direct3DCreation, DeviceCreationCanBeRefusedOrFail) {
  direct3d_driver().fail_device_creation = 1;
  EXPECT_FALSE(MakeDevice(8, 8));
  // A refused creation must leave the pointer null, or the fixture would go on with a device that
  // does not exist.
  EXPECT_EQ(device, nullptr);
  EXPECT_TRUE(MakeDevice(8, 8));
  ReleaseDevice();

  D3DPRESENT_PARAMETERS parameters = Parameters(8, 8);
  parameters.BackBufferFormat = D3DFMT_R5G6B5;  // not the desktop's
  EXPECT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &parameters, &device),
            D3DERR_INVALIDCALL);
  // The parameters are built afresh so that the wrong format above cannot be the cause of the next
  // refusals. Each of these calls then has one thing wrong: a null window first, then creation
  // flags of 0.
  parameters = Parameters(8, 8);
  EXPECT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &parameters, &device),
            D3DERR_INVALIDCALL);
  EXPECT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, 0, &parameters, &device), D3DERR_INVALIDCALL)
      << "no vertex processing named";
  // The same swap effect is tried with two back buffers and then with one, which shows that the
  // count is refused and not the effect.
  parameters.SwapEffect = D3DSWAPEFFECT_COPY_VSYNC;
  parameters.BackBufferCount = 2;
  EXPECT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &parameters, &device),
            D3DERR_INVALIDCALL)
      << "a copying swap effect takes one back buffer";
  parameters.BackBufferCount = 1;
  EXPECT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &parameters, &device),
            D3D_OK);
  ReleaseDevice();

  // The version must match D3D_SDK_VERSION; another number gives a null pointer and no error code,
  // as the function has none to return.
  EXPECT_EQ(Direct3DCreate8(120), nullptr);
  direct3d_driver().refuse_create = true;
  EXPECT_EQ(Direct3DCreate8(D3D_SDK_VERSION), nullptr);
  // The refusal set above is still on, so this also shows that the throw takes precedence over
  // returning null.
  direct3d_driver().throw_on_create = true;
  EXPECT_THROW(Direct3DCreate8(D3D_SDK_VERSION), std::runtime_error);
}

using Direct3DReferences = DeviceTest;

TEST_F(Direct3DReferences, LevelSurfacesCountWithTheirTextureAndResourcesKeepTheDevice) {
  ASSERT_TRUE(MakeDevice(8, 8));
  IDirect3DTexture8* texture = nullptr;
  ASSERT_EQ(device->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3D_OK);
  IDirect3DSurface8* level = nullptr;
  ASSERT_EQ(texture->GetSurfaceLevel(0, &level), D3D_OK);
  // A level surface has no count of its own: its references go to the texture. Creation gives 1,
  // GetSurfaceLevel makes it 2 and this AddRef 3, so after two releases through the texture the
  // last one is made through the level and destroys both.
  EXPECT_EQ(texture->AddRef(), 3u) << "the program's, the level's, this one";
  EXPECT_EQ(texture->Release(), 2u);
  EXPECT_EQ(texture->Release(), 1u);
  EXPECT_EQ(live_direct3d_counts().textures, 1) << "the level still holds it";
  EXPECT_EQ(level->Release(), 0u);
  EXPECT_EQ(live_direct3d_counts().textures, 0);

  IDirect3DVertexBuffer8* buffer = nullptr;
  ASSERT_EQ(device->CreateVertexBuffer(80, 0, 0x2C4, D3DPOOL_MANAGED, &buffer), D3D_OK);
  // The device had the program's reference and one from the buffer, so this Release leaves 1. The
  // device stays alive until the buffer's last Release, which lets a resource outlive the
  // program's own hold on the device.
  EXPECT_EQ(device->Release(), 1u) << "the buffer keeps its device";
  EXPECT_EQ(live_direct3d_counts().devices, 1);
  EXPECT_EQ(buffer->Release(), 0u);
  EXPECT_EQ(live_direct3d_counts().devices, 0);
  // The device was destroyed together with the buffer, so the fixture's pointer is cleared to keep
  // it from being used or released again.
  device = nullptr;
}

TEST_F(Direct3DReferences, BindingsKeepMemoryWithoutCountingAndGettersAddAReference) {
  ASSERT_TRUE(MakeDevice(8, 8));
  IDirect3DTexture8* texture = nullptr;
  ASSERT_EQ(device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3D_OK);
  ASSERT_EQ(device->SetTexture(0, texture), D3D_OK);
  // Two lifetimes are kept apart here: the public count, which reaches 0 although the texture is
  // bound, and the memory, which the binding holds. Code that takes the returned 0 to mean
  // destruction would be wrong while a binding remains.
  EXPECT_EQ(texture->Release(), 0u) << "binding does not count";
  EXPECT_EQ(live_direct3d_counts().textures, 1) << "but keeps the texture while bound";
  IDirect3DTexture8* bound = nullptr;
  ASSERT_EQ(device->GetTexture(0, &bound), D3D_OK);
  EXPECT_EQ(bound, texture);
  // GetTexture took the count from 0 back to 1, so this Release returns 0 once more. The binding
  // still holds the object until SetTexture replaces it with null.
  EXPECT_EQ(bound->Release(), 0u);
  ASSERT_EQ(device->SetTexture(0, nullptr), D3D_OK);
  EXPECT_EQ(live_direct3d_counts().textures, 0);

  IDirect3DSurface8* target = nullptr;
  ASSERT_EQ(device->GetRenderTarget(&target), D3D_OK);
  IDirect3DSurface8* back = nullptr;
  ASSERT_EQ(device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
  EXPECT_EQ(target, back);
  // Both getters returned the same back buffer and each added a reference that counts on the
  // device. Its count was therefore 1 + 2 = 3, and giving up the program's own leaves 2.
  EXPECT_EQ(device->Release(), 2u) << "each surface counts with the device";
  // The second of these two releases is the last reference to the device, so the device is
  // destroyed here and not by its own Release above.
  target->Release();
  back->Release();
  device = nullptr;
  EXPECT_EQ(live_direct3d_counts().devices, 0);
}

// Each case misuses one call as the original runtime refuses it.
TEST_F(DeviceTest, MisuseIsRefusedWithInvalidCall) {
  ASSERT_TRUE(MakeDevice(16, 16));
  IDirect3DTexture8* managed = nullptr;
  IDirect3DTexture8* target = nullptr;
  IDirect3DTexture8* plain = nullptr;
  IDirect3DVertexBuffer8* buffer = nullptr;
  IDirect3DSurface8* image = nullptr;
  ASSERT_EQ(device->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &managed), D3D_OK);
  ASSERT_EQ(device->CreateTexture(8, 8, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &target), D3D_OK);
  ASSERT_EQ(device->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &plain), D3D_OK);
  // The 400 bytes hold ten vertices of 40 bytes, and the cases below use that size: a lock of 80
  // bytes at 360 would end at 440, and offset 401 is already past the end even with a length of 0.
  ASSERT_EQ(device->CreateVertexBuffer(400, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, 0x2C4, D3DPOOL_DEFAULT, &buffer),
            D3D_OK);
  ASSERT_EQ(device->CreateImageSurface(8, 8, D3DFMT_R5G6B5, &image), D3D_OK);
  D3DLOCKED_RECT locked;
  std::uint8_t* data = nullptr;
  const std::vector<TLVertex> quad = d3d_test::Quad(0, 0, 4, 4);
  // The right edge is 9 on a level 8 wide, so the rectangle is one pixel too far while its other
  // edges fit.
  const RECT outside{4, 4, 9, 8};
  struct Case {
    const char* what;
    // The closures hold references to the resources above, so those must not be released until the
    // loop over the cases has run.
    std::function<HRESULT()> misuse;
  };
  const std::vector<Case> cases = {
      {"lock a locked texture level",
       [&] {
         // The first lock is meant to succeed and the second is the misuse. The unlock afterwards
         // matters because the next case needs this level to be unlocked again.
         managed->LockRect(0, &locked, nullptr, 0);
         const HRESULT result = managed->LockRect(0, &locked, nullptr, 0);
         managed->UnlockRect(0);
         return result;
       }},
      {"unlock an unlocked texture level", [&] { return managed->UnlockRect(0); }},
      {"lock a level that is not there", [&] { return managed->LockRect(1, &locked, nullptr, 0); }},
      {"lock a rectangle past the edge", [&] { return managed->LockRect(0, &locked, &outside, 0); }},
      {"lock a render-target texture", [&] { return target->LockRect(0, &locked, nullptr, 0); }},
      {"lock a default-pool texture that is not dynamic", [&] { return plain->LockRect(0, &locked, nullptr, 0); }},
      {"lock a locked vertex buffer",
       [&] {
         buffer->Lock(0, 40, &data, 0);
         const HRESULT result = buffer->Lock(40, 40, &data, 0);
         buffer->Unlock();
         return result;
       }},
      {"unlock an unlocked vertex buffer", [&] { return buffer->Unlock(); }},
      {"lock a range past the end of a vertex buffer", [&] { return buffer->Lock(360, 80, &data, 0); }},
      {"lock from past the end of a vertex buffer", [&] { return buffer->Lock(401, 0, &data, 0); }},
      {"draw outside a scene",
       [&] {
         device->SetVertexShader(d3d_test::kTLFormat);
         return device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad.data(), sizeof(TLVertex));
       }},
      {"draw from a locked vertex buffer",
       [&] {
         // The cases share one device, so each one that opens a scene also closes it before
         // returning its saved result. A scene left open would make later cases fail for a reason
         // other than the one they name.
         device->BeginScene();
         device->SetStreamSource(0, buffer, sizeof(TLVertex));
         // An offset and size of 0 lock the whole buffer. The draw itself would fit, so the lock
         // is the one thing wrong with it.
         buffer->Lock(0, 0, &data, 0);
         const HRESULT result = device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1);
         buffer->Unlock();
         device->EndScene();
         return result;
       }},
      {"draw past the end of the stream",
       [&] {
         device->BeginScene();
         device->SetStreamSource(0, buffer, sizeof(TLVertex));
         // A triangle list of one primitive reads vertices 8, 9 and 10, while the last one in the
         // buffer is 9.
         const HRESULT result = device->DrawPrimitive(D3DPT_TRIANGLELIST, 8, 1);  // 10 vertices fit
         device->EndScene();
         return result;
       }},
      {"draw with a stride shorter than the vertex format",
       [&] {
         device->BeginScene();
         device->SetVertexShader(d3d_test::kTLFormat);
         // The format needs 40 bytes a vertex, as sizeof(TLVertex) gives, so a stride of 36 would
         // make neighbouring vertices overlap.
         const HRESULT result = device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad.data(), 36);
         device->EndScene();
         return result;
       }},
      {"begin a scene inside a scene",
       [&] {
         device->BeginScene();
         const HRESULT result = device->BeginScene();
         device->EndScene();
         return result;
       }},
      {"end a scene that was not begun", [&] { return device->EndScene(); }},
      {"present inside a scene",
       [&] {
         device->BeginScene();
         const HRESULT result = device->Present(nullptr, nullptr, nullptr, nullptr);
         device->EndScene();
         return result;
       }},
      {"render into a surface that is no render target", [&] { return device->SetRenderTarget(image, nullptr); }},
      {"copy between formats",
       [&] {
         IDirect3DSurface8* level = nullptr;
         managed->GetSurfaceLevel(0, &level);
         // The level is A8R8G8B8 and the image R5G6B5. Both are 8 by 8, so size cannot be the
         // cause, and the copy does not convert pixels.
         const HRESULT result = device->CopyRects(level, nullptr, 0, image, nullptr);
         level->Release();
         return result;
       }},
      {"a render-target texture outside the default pool",
       [&] {
         IDirect3DTexture8* texture = nullptr;
         // The call is expected to fail and to make nothing, so there is no texture to release.
         return device->CreateTexture(8, 8, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture);
       }},
      {"a dynamic managed vertex buffer",
       [&] {
         IDirect3DVertexBuffer8* more = nullptr;
         return device->CreateVertexBuffer(400, D3DUSAGE_DYNAMIC, 0x2C4, D3DPOOL_MANAGED, &more);
       }},
      {"clear a depth buffer the device does not have",
       [&] { return device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0); }},
  };
  for (const Case& c : cases) EXPECT_EQ(c.misuse(), D3DERR_INVALIDCALL) << c.what;

  for (auto* texture : {managed, target, plain}) texture->Release();
  buffer->Release();
  image->Release();
}

TEST_F(DeviceTest, LocksGiveRealMemoryAtTheRectangleWithAPaddedPitch) {
  ASSERT_TRUE(MakeDevice(8, 8));
  IDirect3DTexture8* texture = Texture(4, 2, {1, 2, 3, 4, 5, 6, 7, 8});
  D3DLOCKED_RECT locked;
  const RECT rect{1, 1, 3, 2};
  ASSERT_EQ(texture->LockRect(0, &locked, &rect, D3DLOCK_READONLY), D3D_OK);
  // Four pixels take 16 bytes, and the pitch must be larger. Code that walks the rows by width
  // instead of Pitch then reads padding and shows its mistake.
  EXPECT_GT(locked.Pitch, 16);
  std::uint32_t words[2];
  std::memcpy(words, locked.pBits, 8);
  // The rectangle starts at column 1 of row 1, which is element 1 * 4 + 1 = 5 of the list, the
  // value 6. pBits already points there, so no offset is added.
  EXPECT_EQ(words[0], 6u);
  EXPECT_EQ(words[1], 7u);
  texture->UnlockRect(0);

  // The level's surface is the same memory.
  IDirect3DSurface8* level = nullptr;
  ASSERT_EQ(texture->GetSurfaceLevel(0, &level), D3D_OK);
  // Texture and surface share one lock state as well as the memory, so a lock taken through one of
  // them blocks the other until it is undone through UnlockRect.
  EXPECT_EQ(level->LockRect(&locked, nullptr, 0), D3D_OK);
  EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3DERR_INVALIDCALL) << "already locked through its surface";
  level->UnlockRect();
  level->Release();

  // The picture lists the pixels row after row without the padding, which is why it can be
  // compared with the list the texture was made from.
  EXPECT_EQ(texture_picture(texture, 0).argb, (std::vector<std::uint32_t>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(DeviceTest, VertexBufferLocksKeepOrDiscardTheContents) {
  ASSERT_TRUE(MakeDevice(8, 8));
  IDirect3DVertexBuffer8* buffer = nullptr;
  ASSERT_EQ(device->CreateVertexBuffer(120, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, 0x2C4, D3DPOOL_DEFAULT, &buffer),
            D3D_OK);
  std::uint8_t* data = nullptr;
  // The pointer returned belongs to offset 40, not to the start of the buffer, so the 40 bytes
  // written are the second of the three vertices.
  ASSERT_EQ(buffer->Lock(40, 40, &data, D3DLOCK_DISCARD), D3D_OK);
  std::memset(data, 7, 40);
  buffer->Unlock();
  std::uint8_t* whole = nullptr;
  ASSERT_EQ(buffer->Lock(0, 0, &whole, D3DLOCK_NOOVERWRITE), D3D_OK);
  // Equal addresses show that a no-overwrite lock returns the same memory and does not move the
  // buffer.
  EXPECT_EQ(whole + 40, data);
  EXPECT_EQ(whole[40], 7) << "no-overwrite keeps what was written";
  buffer->Unlock();
  // Just the first 40 bytes are asked for, yet the check looks at byte 40, after them: discard
  // gives up the contents of the whole buffer, not those of the locked range alone.
  ASSERT_EQ(buffer->Lock(0, 40, &whole, D3DLOCK_DISCARD), D3D_OK);
  EXPECT_NE(whole[40], 7) << "discard gives memory whose old contents are gone";
  buffer->Unlock();
  D3DVERTEXBUFFER_DESC desc;
  ASSERT_EQ(buffer->GetDesc(&desc), D3D_OK);
  EXPECT_EQ(desc.Size, 120u);
  EXPECT_EQ(desc.Pool, D3DPOOL_DEFAULT);
  EXPECT_EQ(desc.FVF, 0x2C4u);
  buffer->Release();
}

TEST_F(DeviceTest, CopyRectsCopiesRectanglesToTheirPlaceOrToPoints) {
  ASSERT_TRUE(MakeDevice(8, 8));
  IDirect3DTexture8* source = Texture(3, 2, {1, 2, 3, 4, 5, 6});
  IDirect3DSurface8* level = nullptr;
  ASSERT_EQ(source->GetSurfaceLevel(0, &level), D3D_OK);
  IDirect3DSurface8* image = nullptr;
  ASSERT_EQ(device->CreateImageSurface(4, 3, D3DFMT_A8R8G8B8, &image), D3D_OK);
  // The source rows are 1 2 3 and 4 5 6. The first rectangle holds 2 3 and goes to column 2 of row
  // 2, elements 10 and 11 of the 4 wide image; the second holds 4 and goes to element 0.
  const RECT rects[2] = {{1, 0, 3, 1}, {0, 1, 1, 2}};
  const POINT points[2] = {{2, 2}, {0, 0}};
  ASSERT_EQ(device->CopyRects(level, rects, 2, image, points), D3D_OK);
  EXPECT_EQ(surface_picture(image).argb, (std::vector<std::uint32_t>{4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 3}));
  // Without points a rectangle lands at its own coordinates, so the 2 from column 1 of row 0 comes
  // to element 1.
  ASSERT_EQ(device->CopyRects(level, rects, 1, image, nullptr), D3D_OK);
  EXPECT_EQ(surface_picture(image).argb[1], 2u);
  // The right edge 4 is past the source's width of 3, though it would fit in the image: the source
  // is checked too.
  const RECT outside{2, 0, 4, 1};
  EXPECT_EQ(device->CopyRects(level, &outside, 1, image, nullptr), D3DERR_INVALIDCALL);
  level->Release();
  image->Release();
}

// The render-target round trip of an off-screen image: draw into a texture,
// copy it to system memory and read it there.
TEST_F(DeviceTest, DrawsIntoARenderTargetTextureAndReadsItBack) {
  ASSERT_TRUE(MakeDevice(16, 16));
  IDirect3DTexture8* texture = nullptr;
  ASSERT_EQ(device->CreateTexture(4, 4, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &texture), D3D_OK);
  IDirect3DSurface8* level = nullptr;
  IDirect3DSurface8* saved = nullptr;
  ASSERT_EQ(texture->GetSurfaceLevel(0, &level), D3D_OK);
  // The back buffer is kept so that it can be made the target again after drawing. The getter adds
  // a reference, which the loop at the end gives back.
  ASSERT_EQ(device->GetRenderTarget(&saved), D3D_OK);
  // The pointer starts as a value that is not null, so the check below proves that the failing
  // call itself writes null.
  IDirect3DSurface8* depth = reinterpret_cast<IDirect3DSurface8*>(1);
  EXPECT_EQ(device->GetDepthStencilSurface(&depth), D3DERR_NOTFOUND);
  EXPECT_EQ(depth, nullptr);
  ASSERT_EQ(device->SetRenderTarget(level, nullptr), D3D_OK);
  D3DVIEWPORT8 viewport;
  device->GetViewport(&viewport);
  EXPECT_EQ(viewport.Width, 4u) << "a new render target gets a viewport over all of it";
  ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0), D3D_OK);
  // Pixel centres lie at whole coordinates, so a quad from 0.5 to 2.5 covers columns and rows 1
  // and 2 and leaves 0 and 3 as cleared.
  ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2, d3d_test::Quad(0.5f, 0.5f, 2.5f, 2.5f, 0x80FF0000)), D3D_OK);
  ASSERT_EQ(device->SetRenderTarget(saved, nullptr), D3D_OK);

  IDirect3DTexture8* readBack = nullptr;
  // A render-target texture cannot be locked, so its pixels have to pass through a system-memory
  // texture of the same size and format.
  ASSERT_EQ(device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &readBack), D3D_OK);
  IDirect3DSurface8* memory = nullptr;
  ASSERT_EQ(readBack->GetSurfaceLevel(0, &memory), D3D_OK);
  ASSERT_EQ(device->CopyRects(level, nullptr, 0, memory, nullptr), D3D_OK);
  D3DLOCKED_RECT locked;
  ASSERT_EQ(memory->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
  std::uint32_t inside = 0, outside = 0;
  // One pitch plus 4 bytes is column 1 of row 1, inside the quad; three pitches plus 12 bytes is
  // column 3 of row 3, outside it.
  std::memcpy(&inside, static_cast<std::uint8_t*>(locked.pBits) + locked.Pitch + 4, 4);
  std::memcpy(&outside, static_cast<std::uint8_t*>(locked.pBits) + 3 * locked.Pitch + 12, 4);
  memory->UnlockRect();
  EXPECT_EQ(inside, 0xFFFF0000u) << "by default the colour modulates and the alpha is the missing texture's";
  EXPECT_EQ(outside, 0u);
  for (IDirect3DSurface8* surface : {level, saved, memory}) surface->Release();
  texture->Release();
  readBack->Release();
}

TEST_F(DeviceTest, ALostDeviceIsResetOnlyOnceItMayBeAndNoDefaultPoolResourceIsHeld) {
  ASSERT_TRUE(MakeDevice(8, 8));
  IDirect3DTexture8* managed = Texture(2, 2, {0xFF112233, 0, 0, 0});
  IDirect3DVertexBuffer8* buffer = nullptr;
  ASSERT_EQ(device->CreateVertexBuffer(400, D3DUSAGE_DYNAMIC, 0x2C4, D3DPOOL_DEFAULT, &buffer), D3D_OK);
  // These three settings are made so that the checks after the reset can show that each of them
  // was undone.
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetTexture(0, managed);
  device->SetStreamSource(0, buffer, 40);
  EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);

  lose_device(device);
  EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICELOST);
  EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
  EXPECT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2, d3d_test::Quad(0, 0, 8, 8)), D3D_OK) << "a lost device accepts draws";
  EXPECT_EQ(Frame().argb[0], 0xFF000000u) << "and draws nothing";
  D3DPRESENT_PARAMETERS parameters = Parameters(8, 8);
  // While the device is merely lost a reset is refused with the same code that
  // TestCooperativeLevel gives. It has to reach the not-reset state first, which let_device_reset
  // brings about.
  EXPECT_EQ(device->Reset(&parameters), D3DERR_DEVICELOST);

  let_device_reset(device);
  EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
  EXPECT_EQ(device->Reset(&parameters), D3DERR_INVALIDCALL) << "the default-pool buffer is still held";
  // A refused reset changes nothing: the device still waits for one, so the caller may release
  // what it holds and try again.
  EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
  // The back buffer is fetched before the vertex buffer is released, so there is no moment without
  // an obstacle and each refusal can be put down to one held resource.
  IDirect3DSurface8* back = nullptr;
  device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back);
  // The buffer is still bound as the stream, but bindings do not count as holding it. It therefore
  // does not block the reset, which drops the binding and with it the memory.
  buffer->Release();
  EXPECT_EQ(device->Reset(&parameters), D3DERR_INVALIDCALL) << "the back buffer is still held";
  back->Release();
  // With no obstacle left, an injected failure shows that a reset may still fail by itself and
  // that the following attempt works.
  direct3d_driver().fail_reset = 1;
  EXPECT_EQ(device->Reset(&parameters), D3DERR_INVALIDCALL);
  ASSERT_EQ(device->Reset(&parameters), D3D_OK);

  EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);
  EXPECT_EQ(live_direct3d_counts().vertex_buffers, 0) << "the bound buffer went with the reset";
  std::uint32_t value = 0;
  device->GetRenderState(D3DRS_SRCBLEND, &value);
  EXPECT_EQ(value, D3DBLEND_ONE) << "states are back to their defaults";
  IDirect3DTexture8* bound = nullptr;
  device->GetTexture(0, &bound);
  EXPECT_EQ(bound, nullptr);
  EXPECT_EQ(texture_picture(managed, 0).argb[0], 0xFF112233u) << "managed textures keep their pixels";
  EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
}

TEST_F(DeviceTest, TheJournalRecordsStatesBindingsAndDrawsWithTheirVertices) {
  ASSERT_TRUE(MakeDevice(8, 8));
  IDirect3DTexture8* texture = Texture(1, 1, {0xFFFFFFFF});
  // Creating the texture may have added entries, so the journal is emptied to make the indices
  // below start at the first SetRenderState.
  clear_device_journal(device);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
  device->SetTextureStageState(1, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP);
  device->SetTexture(0, texture);
  std::vector<TLVertex> quad = d3d_test::Quad(1, 2, 3, 4, 0x80102030);
  ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2, quad), D3D_OK);
  // The first index past the render states is refused, and the refused call is journalled as well,
  // with its error as the result.
  EXPECT_EQ(device->SetRenderState(kD3DRenderStateCount, 0), D3DERR_INVALIDCALL);

  const std::vector<D3DJournalEntry>& journal = device_journal(device);
  // Three state and binding calls, the four that Draw makes (BeginScene, SetVertexShader,
  // DrawPrimitiveUP, EndScene) and the refused one make eight.
  ASSERT_EQ(journal.size(), 8u);
  EXPECT_EQ(journal[0].call, D3DCall::SetRenderState);
  EXPECT_EQ(journal[0].state, D3DRS_DESTBLEND);
  EXPECT_EQ(journal[0].value, D3DBLEND_ONE);
  EXPECT_EQ(journal[1].call, D3DCall::SetTextureStageState);
  EXPECT_EQ(journal[1].stage, 1u);
  EXPECT_EQ(journal[1].value, D3DTADDRESS_CLAMP);
  EXPECT_EQ(journal[2].call, D3DCall::SetTexture);
  EXPECT_EQ(journal[2].texture, texture);
  EXPECT_EQ(journal[3].call, D3DCall::BeginScene);
  EXPECT_EQ(journal[4].call, D3DCall::SetVertexShader);
  EXPECT_EQ(journal[4].value, d3d_test::kTLFormat);
  // This refers to an entry inside the journal, so it is used before further device calls, which
  // could append entries and move them.
  const D3DJournalEntry& draw = journal[5];
  EXPECT_EQ(draw.call, D3DCall::DrawPrimitiveUP);
  EXPECT_EQ(draw.draw.type, D3DPT_TRIANGLESTRIP);
  EXPECT_EQ(draw.draw.primitive_count, 2u);
  EXPECT_EQ(draw.draw.vertex_count, 4u);
  EXPECT_EQ(draw.draw.stride, 40u);
  // Four vertices of 40 bytes are 160. The record keeps its own bytes and also the decoded
  // vertices, so both forms are compared with the quad.
  ASSERT_EQ(draw.draw.bytes.size(), 160u);
  EXPECT_EQ(std::memcmp(draw.draw.bytes.data(), quad.data(), 160), 0);
  ASSERT_EQ(draw.draw.vertices.size(), 4u);
  EXPECT_EQ(draw.draw.vertices[3].x, 3.0f);
  EXPECT_EQ(draw.draw.vertices[3].y, 4.0f);
  EXPECT_EQ(draw.draw.vertices[3].diffuse, 0x80102030u);
  EXPECT_EQ(draw.draw.vertices[3].tu2, 1.0f);
  EXPECT_EQ(draw.draw.textures[0], texture);
  EXPECT_EQ(draw.draw.textures[1], nullptr);
  // The record carries the states in force at the draw, so a test can read them from this one
  // entry without replaying the earlier ones.
  EXPECT_EQ(draw.draw.render_states[D3DRS_DESTBLEND], D3DBLEND_ONE);
  EXPECT_EQ(draw.draw.stage_states[1][D3DTSS_ADDRESSU], D3DTADDRESS_CLAMP);
  EXPECT_EQ(journal[6].call, D3DCall::EndScene);
  EXPECT_EQ(journal[7].result, D3DERR_INVALIDCALL);

  // A draw from a vertex buffer records the range it drew.
  IDirect3DVertexBuffer8* buffer = nullptr;
  ASSERT_EQ(device->CreateVertexBuffer(400, D3DUSAGE_DYNAMIC, 0x2C4, D3DPOOL_DEFAULT, &buffer), D3D_OK);
  std::uint8_t* data = nullptr;
  // Vertex 2 starts at byte 2 * 40 = 80 and three vertices take 120 bytes, which is just the range
  // the draw below reads.
  ASSERT_EQ(buffer->Lock(80, 120, &data, 0), D3D_OK);
  std::memcpy(data, quad.data(), 120);
  buffer->Unlock();
  device->BeginScene();
  device->SetStreamSource(0, buffer, 40);
  ASSERT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, 2, 1), D3D_OK);
  device->EndScene();
  // EndScene was journalled last, so the draw is the entry before it.
  const D3DDrawRecord& listed = device_journal(device)[device_journal(device).size() - 2].draw;
  EXPECT_EQ(listed.start_vertex, 2u);
  EXPECT_EQ(listed.vertex_count, 3u);
  // The decoded list starts at the first vertex drawn: its element 0 is vertex 2 of the buffer,
  // where the quad's first corner was copied.
  EXPECT_EQ(listed.vertices[0].x, 1.0f);
  EXPECT_EQ(listed.vertices[2].y, 4.0f);
  buffer->Release();
  clear_device_journal(device);
  EXPECT_TRUE(device_journal(device).empty());

  // Past its limit the journal drops its older half.
  direct3d_driver().journal_limit = 10;
  // Values 0 to 9 fill the limit of 10. The call with 10 goes over it and the five oldest, 0 to 4,
  // are dropped; with 11 added the journal holds 5 to 11, seven entries.
  for (std::uint32_t i = 0; i < 12; ++i) device->SetRenderState(D3DRS_ALPHAREF, i);
  ASSERT_EQ(device_journal(device).size(), 7u);
  EXPECT_EQ(device_journal(device).front().value, 5u);
  EXPECT_EQ(device_journal(device).back().value, 11u);
}

// The loading thread may make and let go textures while the main thread makes its own and draws.
TEST_F(DeviceTest, ResourcesMadeAndReleasedOnAnotherThreadLeaveTheDeviceWhole) {
  ASSERT_TRUE(MakeDevice(16, 16));
  IDirect3DTexture8* texture = Texture(2, 2, {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF});
  std::thread loader([this] {
    // This thread creates and releases without binding or drawing, so what the two threads share
    // is the device's bookkeeping of resources and references.
    for (int i = 0; i < 300; ++i) {
      IDirect3DTexture8* made = nullptr;
      if (device->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &made) == D3D_OK) made->Release();
    }
  });
  for (int i = 0; i < 300; ++i) {
    IDirect3DTexture8* piece = nullptr;
    ASSERT_EQ(device->CreateTexture(4, 4, 1, 0, D3DFMT_R5G6B5, D3DPOOL_MANAGED, &piece), D3D_OK);
    device->SetTexture(0, i % 2 == 0 ? texture : piece);
    // On odd rounds the piece is bound, so it outlives this Release and is drawn with. The next
    // SetTexture is what lets it go.
    piece->Release();
    Draw(D3DPT_TRIANGLESTRIP, 2, d3d_test::Quad(-0.5f, -0.5f, 15.5f, 15.5f));
  }
  // The count below is exact only once the loader has released its last texture, so the thread is
  // joined first.
  loader.join();
  // The last round bound a piece whose count is already 0. Unbinding frees it and leaves the
  // texture made before the loops as the one alive.
  device->SetTexture(0, nullptr);
  EXPECT_EQ(live_direct3d_counts().textures, 1);
}

TEST_F(DeviceTest, PresentShowsTheBackBufferAndUserMemoryDrawsUnbindTheStream) {
  ASSERT_TRUE(MakeDevice(4, 2));
  IDirect3DVertexBuffer8* buffer = nullptr;
  ASSERT_EQ(device->CreateVertexBuffer(400, 0, 0x2C4, D3DPOOL_MANAGED, &buffer), D3D_OK);
  device->SetStreamSource(0, buffer, 40);
  // Draw uses DrawPrimitiveUP, which reads vertices from the caller's memory and on return leaves
  // stream 0 without buffer or stride.
  ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2, d3d_test::Quad(-0.5f, -0.5f, 1.5f, 1.5f, 0xFF00FF00)), D3D_OK);
  IDirect3DVertexBuffer8* stream = nullptr;
  // The stride starts at 1 so that the 0 checked below must have been written by the getter.
  std::uint32_t stride = 1;
  ASSERT_EQ(device->GetStreamSource(0, &stream, &stride), D3D_OK);
  EXPECT_EQ(stream, nullptr);
  EXPECT_EQ(stride, 0u);
  buffer->Release();

  // The picture is empty here because nothing has been presented yet; the setting on the next line
  // has to be on before Present for a copy to be kept.
  EXPECT_TRUE(presented_picture(device).argb.empty());
  direct3d_driver().keep_presented_pictures = true;
  ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  EXPECT_EQ(device_presents(device), 1);
  // The quad runs from -0.5 to 1.5 and so covers columns 0 and 1 of both rows. The other two
  // columns keep the opaque black of the untouched back buffer.
  EXPECT_EQ(presented_picture(device).argb,
            (std::vector<std::uint32_t>{0xFF00FF00, 0xFF00FF00, 0xFF000000, 0xFF000000, 0xFF00FF00, 0xFF00FF00,
                                        0xFF000000, 0xFF000000}));
}

}  // namespace
