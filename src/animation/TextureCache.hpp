#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace Kite {
class Image;
}

namespace corva::kite::a3d {

class AnimationLoaderBase;

// How a texture that cannot be loaded is reported.
enum MissingTextureReport : std::int32_t {
  report_to_log = 0,      // a line on the channel "animationA3d", asked again next time
  report_by_message = 1,  // a message box, asked again next time
  // Any other value: nothing is said, and the texture is remembered as absent.
};

// The textures of every animation, shared by key: the folder prefix and the
// texture name without its extension, so that "wood.png" and "wood.tga" of
// one folder are one texture. Each request counts a use and each release
// gives one back; the last release drops the image. One lock serialises
// every request and release of every thread, loading included.
class TextureCache {
 public:
  // The process-wide cache, made safely by the first caller of any thread.
  static TextureCache& instance();

  TextureCache() = default;
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // The shared image of the texture, loaded through the loader on the first
  // request; empty for an empty name or a texture that is missing.
  std::shared_ptr<Kite::Image> get(const std::string& name, const std::string& prefix, AnimationLoaderBase& loader,
                                   std::int32_t report);
  void release(const std::string& name, const std::string& prefix);

  // The uses counted for a key; 0 when the cache does not hold it.
  std::int32_t use_count(const std::string& key);

 private:
  // The cached texture (null when found absent) with one more use; nothing
  // when the key is not cached.
  std::optional<std::shared_ptr<Kite::Image>> take_cached(const std::string& key);

  struct Entry {
    std::shared_ptr<Kite::Image> image;
    std::int32_t uses = 0;
  };

  std::mutex lock_;
  std::map<std::string, Entry> entries_;
};

// The key of a texture: prefix + name without its extension.
std::string texture_key(const std::string& name, const std::string& prefix);

}  // namespace corva::kite::a3d
