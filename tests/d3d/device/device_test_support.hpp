#pragma once

// A small Direct3D device over a message-only window, with helpers to fill
// textures and draw pre-transformed vertices, for the device's own tests.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/direct3d.hpp"

namespace d3d_test {

// The engine's pre-transformed vertex: format 0x2C4, 40 bytes.
struct TLVertex {
  float x = 0, y = 0, z = 0, rhw = 1;
  std::uint32_t diffuse = 0xFFFFFFFF;
  std::uint32_t specular = 0;
  float tu = 0, tv = 0, tu2 = 0, tv2 = 0;
};
static_assert(sizeof(TLVertex) == 40);
inline constexpr std::uint32_t kTLFormat = 0x2C4;

class DeviceTest : public ::testing::Test {
 public:
  DeviceTest();
  ~DeviceTest() override;

  // A device of width × height X8R8G8B8 back buffers; false when it could not be made.
  bool MakeDevice(std::uint32_t width, std::uint32_t height, std::uint32_t back_buffers = 1);
  void ReleaseDevice();
  platform::D3DPRESENT_PARAMETERS Parameters(std::uint32_t width, std::uint32_t height) const;

  // A managed A8R8G8B8 texture (or of the format given) filled row by row with the words.
  platform::IDirect3DTexture8* Texture(std::uint32_t width, std::uint32_t height,
                                       const std::vector<std::uint32_t>& argb,
                                       platform::D3DFORMAT format = platform::D3DFMT_A8R8G8B8);
  // One DrawPrimitiveUP of the vertices inside its own scene.
  platform::HRESULT Draw(platform::D3DPRIMITIVETYPE type, std::uint32_t primitives,
                         const std::vector<TLVertex>& vertices);
  // The back buffer as a picture.
  platform::D3DPicture Frame();
  // "" when the back buffer matches tests/d3d/device/golden/<name>.png.
  std::string Golden(const std::string& name);

  platform::WindowHandle window = nullptr;
  platform::IDirect3D8* d3d = nullptr;
  platform::IDirect3DDevice8* device = nullptr;
  std::vector<platform::IDirect3DTexture8*> textures;
};

// A quad as a strip: top-left, top-right, bottom-left, bottom-right, texture 0..1.
std::vector<TLVertex> Quad(float left, float top, float right, float bottom, std::uint32_t colour = 0xFFFFFFFF);

}  // namespace d3d_test
