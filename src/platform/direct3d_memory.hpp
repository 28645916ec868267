#pragma once

// The memory behind the Direct3D stand-in's objects, shared by the objects
// (direct3d.cpp) and the device's software drawing (direct3d_raster.cpp).

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/direct3d.hpp"

namespace platform {

// Bytes per pixel of a surface format; 0 for the formats the stand-in does not hold.
std::uint32_t D3DBytesPerPixel(D3DFORMAT format);
// A pixel of the format as 0xAARRGGBB (channels widened by repeating their
// high bits; no alpha reads as opaque), and back (channels cut to their high bits).
std::uint32_t D3DReadPixel(const std::uint8_t* at, D3DFORMAT format);
void D3DWritePixel(std::uint8_t* at, D3DFORMAT format, std::uint32_t argb);

struct D3DSurfaceMemory {
  D3DDeviceState* device = nullptr;  // the device that made a standalone surface
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  D3DFORMAT format = D3DFMT_UNKNOWN;
  std::uint32_t usage = 0;
  D3DPOOL pool = D3DPOOL_DEFAULT;
  D3DRESOURCETYPE type = D3DRTYPE_SURFACE;  // D3DRTYPE_TEXTURE for a texture's level
  bool lockable = false;
  bool locked = false;
  std::int32_t pitch = 0;
  std::vector<std::uint8_t> bytes;

  std::uint8_t* Row(std::uint32_t y) { return bytes.data() + static_cast<std::ptrdiff_t>(y) * pitch; }
  const std::uint8_t* Row(std::uint32_t y) const { return bytes.data() + static_cast<std::ptrdiff_t>(y) * pitch; }
  std::uint32_t Texel(std::uint32_t x, std::uint32_t y) const {
    if (format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8) {  // the common cases, read in place
      std::uint32_t word;
      std::memcpy(&word, Row(y) + static_cast<std::ptrdiff_t>(x) * 4, 4);
      return format == D3DFMT_A8R8G8B8 ? word : word | 0xFF000000u;
    }
    return D3DReadPixel(Row(y) + static_cast<std::ptrdiff_t>(x) * D3DBytesPerPixel(format), format);
  }
};

struct D3DTextureState {
  D3DDeviceState* device = nullptr;
  std::uint32_t usage = 0;
  D3DPOOL pool = D3DPOOL_MANAGED;
  D3DFORMAT format = D3DFMT_UNKNOWN;
  std::vector<std::shared_ptr<D3DSurfaceMemory>> levels;
};

struct D3DBufferMemory {
  D3DDeviceState* device = nullptr;
  std::uint32_t usage = 0;
  std::uint32_t fvf = 0;
  D3DPOOL pool = D3DPOOL_DEFAULT;
  bool locked = false;
  std::vector<std::uint8_t> bytes;
};

// The states that decide how a primitive is drawn.
struct D3DDrawStates {
  std::array<std::uint32_t, kD3DRenderStateCount> render{};
  std::array<std::array<std::uint32_t, kD3DStageStateCount>, kD3DStageCount> stage{};
  std::array<const D3DSurfaceMemory*, 2> textures{};  // level 0 of the textures of stages 0 and 1
  D3DMATRIX world, view, projection;
  std::array<D3DMATRIX, 2> texture_transforms;
  D3DVIEWPORT8 viewport;
};

// Draws primitives of journal vertices into the render target with the states.
void D3DRasterise(D3DSurfaceMemory& target, const D3DDrawStates& states, D3DPRIMITIVETYPE type,
                  std::uint32_t fvf, const std::vector<D3DJournalVertex>& vertices);

}  // namespace platform
