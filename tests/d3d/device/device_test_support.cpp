/*
 * Builds the Direct3D setting for the device tests and checks at teardown that nothing is left
 * alive. The constructor resets the shared driver settings and makes the window and the Direct3D
 * object, while the device waits for MakeDevice, so that a test can change settings or parameters
 * first. Texture keeps what it makes in a list, which the destructor releases before the device.
 * Draw wraps one draw in its own scene, and Frame and Golden then read the back buffer.
 */
#include "d3d/device/device_test_support.hpp"

#include <cstring>

#include "platform/window.hpp"
#include "support/GoldenPicture.hpp"

namespace d3d_test {

using namespace platform;

DeviceTest::DeviceTest() {
  direct3d_driver() = Direct3DDriverSettings{};
  register_window_class("D3DDeviceTest", 0, default_window_procedure);
  window = create_window(0, "D3DDeviceTest", L"device", 0, 0, 0, 0, 0);
  d3d = Direct3DCreate8(D3D_SDK_VERSION);
}

DeviceTest::~DeviceTest() {
  // The textures go first: ReleaseDevice expects the device's own Release to bring its count to 0.
  for (IDirect3DTexture8* texture : textures) texture->Release();
  ReleaseDevice();
  if (d3d != nullptr) d3d->Release();
  destroy_window(window);
  direct3d_driver() = Direct3DDriverSettings{};
  // Counted last, once the textures, the device and the Direct3D object have been released, so
  // that a leftover is a leak of the test or of the device.
  const Direct3DLiveCounts live = live_direct3d_counts();
  EXPECT_EQ(live.objects + live.devices + live.textures + live.surfaces + live.vertex_buffers, 0)
      << "Direct3D objects left alive";
}

D3DPRESENT_PARAMETERS DeviceTest::Parameters(std::uint32_t width, std::uint32_t height) const {
  D3DPRESENT_PARAMETERS parameters;
  parameters.BackBufferWidth = width;
  parameters.BackBufferHeight = height;
  parameters.BackBufferFormat = D3DFMT_X8R8G8B8;
  parameters.BackBufferCount = 1;
  parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
  parameters.hDeviceWindow = window;
  parameters.Windowed = 1;
  return parameters;
}

bool DeviceTest::MakeDevice(std::uint32_t width, std::uint32_t height, std::uint32_t back_buffers) {
  D3DPRESENT_PARAMETERS parameters = Parameters(width, height);
  parameters.BackBufferCount = back_buffers;
  return d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &parameters,
                           &device) == D3D_OK;
}

void DeviceTest::ReleaseDevice() {
  if (device != nullptr) {
    EXPECT_EQ(device->Release(), 0u);
  }
  device = nullptr;
}

IDirect3DTexture8* DeviceTest::Texture(std::uint32_t width, std::uint32_t height,
                                       const std::vector<std::uint32_t>& argb, D3DFORMAT format) {
  IDirect3DTexture8* texture = nullptr;
  EXPECT_EQ(device->CreateTexture(width, height, 1, 0, format, D3DPOOL_MANAGED, &texture), D3D_OK);
  if (texture == nullptr) return nullptr;
  D3DLOCKED_RECT locked;
  EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
  // Other formats take the low two bytes of each word on a little-endian machine: 0x0000F81F is
  // stored as the 16-bit texel 0xF81F.
  const std::size_t bytes = format == D3DFMT_A8R8G8B8 ? 4 : 2;
  // Rows step by the locked pitch, which may exceed width * bytes, while argb is packed and must
  // hold at least width * height words.
  for (std::uint32_t y = 0; y < height; ++y)
    for (std::uint32_t x = 0; x < width; ++x)
      std::memcpy(static_cast<std::uint8_t*>(locked.pBits) + y * locked.Pitch + x * bytes, &argb[y * width + x], bytes);
  EXPECT_EQ(texture->UnlockRect(0), D3D_OK);
  textures.push_back(texture);
  return texture;
}

HRESULT DeviceTest::Draw(D3DPRIMITIVETYPE type, std::uint32_t primitives, const std::vector<TLVertex>& vertices) {
  EXPECT_EQ(device->BeginScene(), D3D_OK);
  device->SetVertexShader(kTLFormat);
  const HRESULT result = device->DrawPrimitiveUP(type, primitives, vertices.data(), sizeof(TLVertex));
  EXPECT_EQ(device->EndScene(), D3D_OK);
  return result;
}

D3DPicture DeviceTest::Frame() { return back_buffer_picture(device); }

std::string DeviceTest::Golden(const std::string& name) {
  const D3DPicture frame = Frame();
  return test_support::CompareWithGolden("d3d/device", name,
                                         test_support::PictureFromArgb(frame.argb.data(), frame.width, frame.height));
}

std::vector<TLVertex> Quad(float left, float top, float right, float bottom, std::uint32_t colour) {
  TLVertex tl, tr, bl, br;
  tl.x = bl.x = left;
  tr.x = br.x = right;
  tl.y = tr.y = top;
  bl.y = br.y = bottom;
  tr.tu = br.tu = 1;
  bl.tv = br.tv = 1;
  // The second texture pair repeats the first, so both stages sample the same place.
  for (TLVertex* v : {&tl, &tr, &bl, &br}) {
    v->diffuse = colour;
    v->tu2 = v->tu;
    v->tv2 = v->tv;
  }
  return {tl, tr, bl, br};
}

}  // namespace d3d_test
