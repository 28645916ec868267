#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace corva::kite::a3d {

class Animation;
class AnimationLoaderBase;

// Loads an ".a3d" file (from a mounted archive or the disk) with its
// textures through the texture cache under the file's folder, its ".snd"
// sound script beside it and the numbered variants of each timed sound
// ("boom_0", "boom_1", ... up to the first missing number, at most "boom_99",
// else "boom"), loaded through the sound layer. A sound that no variant loads
// for, or whose name holds a NUL, is dropped; a name holding "loop" in any
// case fades in and loops. Empty when the file does not exist or cannot be
// opened; a damaged file raises the reader's std::runtime_error. report:
// MissingTextureReport.
std::shared_ptr<Animation> load_animation(const std::string& path, std::int32_t report, AnimationLoaderBase& loader);
// With the application's image loading.
std::shared_ptr<Animation> load_animation_with_default_loader(const std::string& path, std::int32_t report);
// Missing textures reported by message box.
std::shared_ptr<Animation> load_animation_by_path(const std::string& path);

}  // namespace corva::kite::a3d
