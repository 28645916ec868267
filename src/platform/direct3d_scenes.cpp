// Scenes drawn again as they were. A game whose picture stands still (a menu
// over a paused level) draws every frame anyway, the same draws onto the
// picture the last frame left. Rasterising such a scene again gives the same
// pixels once the scene is known to leave its picture as it finds it: the
// same draws twice in a row, with the picture the same after each. From then
// on each draw that matches the last scene's at its place is held back; when
// a draw differs, or anything else touches a surface, the held-back draws are
// rasterised first (they start from the same picture the last scene did, so
// they give what they gave then) and the scene goes on as any other.
#include <atomic>
#include <cstring>
#include <utility>

#include "platform/direct3d_state.hpp"

namespace platform {

namespace {

// The device whose scene holds draws back, if any: every call holds the
// stand-in's one lock, so one such scene exists at a time.
D3DDeviceState* holding = nullptr;

template <class T>
bool SameBytes(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

bool SameStates(const D3DDrawStates& a, const D3DDrawStates& b) {
  return a.render == b.render && a.stage == b.stage && a.textures == b.textures && SameBytes(a.world, b.world) &&
         SameBytes(a.view, b.view) && SameBytes(a.projection, b.projection) &&
         SameBytes(a.texture_transforms, b.texture_transforms) && SameBytes(a.viewport, b.viewport);
}

bool SameDraw(const D3DSceneDraw& a, const D3DSceneDraw& b) {
  return a.target == b.target && a.type == b.type && a.fvf == b.fvf && a.stride == b.stride && a.count == b.count &&
         a.texture_stamps == b.texture_stamps && a.bytes == b.bytes && SameStates(a.states, b.states);
}

void Rasterise(D3DSceneDraw& draw) {
  D3DRasterise(*draw.target, draw.states, draw.type, draw.fvf, draw.bytes.data(), draw.stride, draw.count);
  draw.target->stamp = D3DNewStamp();
}

// The held-back draws, rasterised in order.
void DrawHeldBack(D3DSceneRepeats& scenes) {
  holding = nullptr;
  for (std::size_t i = 0; i < scenes.skipped; ++i) Rasterise(scenes.current[i]);
  scenes.skipped = 0;
}

bool SameAsLast(const D3DSceneRepeats& scenes) {
  if (scenes.current_count != scenes.last_count) return false;
  for (std::size_t i = 0; i < scenes.current_count; ++i)
    if (!SameDraw(scenes.current[i], scenes.last[i])) return false;
  return true;
}

std::uint64_t PictureHash(const D3DSurfaceMemory& picture) {
  std::uint64_t hash = 0xCBF29CE484222325u;
  const std::uint8_t* bytes = picture.bytes.data();
  const std::size_t words = picture.bytes.size() / 8;
  for (std::size_t i = 0; i < words; ++i) {
    std::uint64_t word;
    std::memcpy(&word, bytes + i * 8, 8);
    hash = (hash ^ word) * 0x100000001B3u;
  }
  for (std::size_t i = words * 8; i < picture.bytes.size(); ++i) hash = (hash ^ bytes[i]) * 0x100000001B3u;
  return hash;
}

bool HoldsBack(const D3DSceneRepeats& scenes) { return scenes.phase == D3DSceneRepeats::Phase::steady; }

}  // namespace

std::uint64_t D3DNewStamp() {
  static std::atomic<std::uint64_t> last{0};
  return ++last;
}

void D3DSceneBegins(D3DDeviceState& device, D3DSurfaceMemory& target) {
  D3DSceneRepeats& scenes = device.scenes;
  scenes.current_count = 0;
  scenes.skipped = 0;
  scenes.one_target = true;
  // Anything drawn into the picture between the scenes ends a run of repeats.
  if (&target != scenes.end_target || target.stamp != scenes.end_stamp) scenes.phase = D3DSceneRepeats::Phase::changing;
}

bool D3DSceneHoldsBack(D3DDeviceState& device, D3DSurfaceMemory& target, const D3DDrawStates& states,
                       D3DPRIMITIVETYPE type, std::uint32_t fvf, const std::uint8_t* vertices, std::uint32_t stride,
                       std::uint32_t count) {
  D3DSceneRepeats& scenes = device.scenes;
  if (scenes.current.size() == scenes.current_count) scenes.current.emplace_back();
  D3DSceneDraw& draw = scenes.current[scenes.current_count++];
  draw.target = &target;
  draw.states = states;
  for (std::size_t stage = 0; stage < draw.texture_stamps.size(); ++stage)
    draw.texture_stamps[stage] = states.textures[stage] != nullptr ? states.textures[stage]->stamp : 0;
  draw.type = type;
  draw.fvf = fvf;
  draw.stride = stride;
  draw.count = count;
  draw.bytes.assign(vertices, vertices + static_cast<std::size_t>(count) * stride);
  if (&target != scenes.current.front().target) scenes.one_target = false;
  const std::size_t at = scenes.current_count - 1;
  if (HoldsBack(scenes) && scenes.one_target && scenes.skipped == at && at < scenes.last_count &&
      SameDraw(draw, scenes.last[at])) {
    ++scenes.skipped;
    holding = &device;
    return true;
  }
  if (scenes.skipped > 0) DrawHeldBack(scenes);
  draw.target->stamp = D3DNewStamp();
  return false;
}

void D3DSceneEnds(D3DDeviceState& device, D3DSurfaceMemory& target) {
  D3DSceneRepeats& scenes = device.scenes;
  using Phase = D3DSceneRepeats::Phase;
  const bool whole_repeat = scenes.skipped > 0 && scenes.skipped == scenes.current_count &&
                            scenes.current_count == scenes.last_count;
  if (whole_repeat) {
    // Every draw was the last scene's, onto the picture it left: that picture stands.
    scenes.skipped = 0;
    holding = nullptr;
    ++scenes.repeats;
  } else {
    if (scenes.skipped > 0) DrawHeldBack(scenes);
    if (!scenes.one_target || scenes.current_count == 0 || !SameAsLast(scenes)) {
      scenes.phase = Phase::changing;
    } else {
      // The same scene as the last: it repeats onto its own picture once the picture stays as it was.
      const std::uint64_t hash = PictureHash(target);
      scenes.phase = scenes.phase != Phase::changing && hash == scenes.picture_hash ? Phase::steady : Phase::repeated;
      scenes.picture_hash = hash;
    }
    std::swap(scenes.last, scenes.current);
    scenes.last_count = scenes.current_count;
  }
  scenes.current_count = 0;
  scenes.end_target = &target;
  scenes.end_stamp = target.stamp;
}

void D3DSurfacesTouched() {
  if (holding != nullptr) DrawHeldBack(holding->scenes);
}

void D3DSceneForget(const D3DDeviceState& device) {
  if (holding == &device) holding = nullptr;
}

}  // namespace platform
