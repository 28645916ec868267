#pragma once

// A table of recording routines in place of the drawing routines: what the
// strip entry and the dispatcher hand over, call by call.

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/rasteriser/Rasteriser.hpp"

namespace raster_test {

struct RecordedCall {
  int slot;
  std::array<Kite::FixedVertex, 3> vertices;
  void* bits;
  std::int32_t pitch;
  Kite::RasterTexture texture;
  Kite::RasterColor color;
  Kite::RasterClip clip;
};

// Installs a recorder in every slot for its lifetime, then fills the table again.
class RecordingTable {
 public:
  RecordingTable() {
    calls().clear();
    Install(std::make_index_sequence<Kite::kRasterTableSize>());
  }
  ~RecordingTable() { Kite::InitRasterTable(); }

  static std::vector<RecordedCall>& calls() {
    static std::vector<RecordedCall> recorded;
    return recorded;
  }

 private:
  template <int Slot>
  static void Record(const Kite::FixedVertex* vertices, void* bits, std::int32_t pitch,
                     const Kite::RasterTexture& texture, const Kite::RasterColor& color, const Kite::RasterClip& clip) {
    calls().push_back({Slot, {vertices[0], vertices[1], vertices[2]}, bits, pitch, texture, color, clip});
  }
  template <std::size_t... Slots>
  static void Install(std::index_sequence<Slots...>) {
    ((Kite::gRasterTable[Slots] = &Record<static_cast<int>(Slots)>), ...);
  }
};

}  // namespace raster_test
