#include "animation/MeshMorph.hpp"

namespace corva::kite::a3d {

MeshMorph::Blend MeshMorph::blend_at_morph_time() const {
  Blend blend;
  const std::size_t count = frame_keys.key_count();
  if (count == 0) return blend;
  std::size_t next = 0;
  while (next < count && frame_keys.key_at(next).time <= morph_time) ++next;
  if (next == 0 || next == count) {
    // Before all keys the first frame shows, at and after the last the last.
    blend.first = frame_keys.key_at(next == 0 ? 0 : count - 1).value;
    return blend;
  }
  const auto& prev_key = frame_keys.key_at(next - 1);
  const auto& next_key = frame_keys.key_at(next);
  blend.first = prev_key.value;
  blend.second = next_key.value;
  blend.ratio = (morph_time - prev_key.time) / (next_key.time - prev_key.time);
  return blend;
}

}  // namespace corva::kite::a3d
