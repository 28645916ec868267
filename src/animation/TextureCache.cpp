#include "animation/TextureCache.hpp"

#include "animation/AnimationLoaderBase.hpp"
#include "corva/LogChannel.hpp"
#include "engine/Image.hpp"
#include "platform/message_box.hpp"

static corva::LogChannel channel("animationA3d", corva::log_channel_error, 0);

namespace corva::kite::a3d {

std::string texture_key(const std::string& name, const std::string& prefix) {
  const std::size_t dot = name.rfind('.');
  const std::size_t separator = name.find_last_of("/\\");
  const bool has_extension = dot != std::string::npos && (separator == std::string::npos || dot > separator);
  return prefix + (has_extension ? name.substr(0, dot) : name);
}

// A static of the function: its first caller makes it, whatever the thread,
// and it lives to the end of the program.
TextureCache& TextureCache::instance() {
  static TextureCache cache;
  return cache;
}

std::shared_ptr<Kite::Image> TextureCache::get(const std::string& name, const std::string& prefix,
                                               AnimationLoaderBase& loader, std::int32_t report) {
  if (name.empty()) return nullptr;
  const std::string key = texture_key(name, prefix);
  // A texture found absent is remembered as such: it is not loaded again.
  if (std::optional<std::shared_ptr<Kite::Image>> cached = take_cached(key)) return *cached;
  // Loaded outside the cache's lock: a load takes the application's image
  // lock, which the game thread may hold while it releases textures here.
  std::shared_ptr<Kite::Image> image = loader.load_image(key);
  if (!image) {
    const std::string message = "File :" + key + " not found!";
    if (report == report_to_log) {
      channel << message << std::endl;
      return nullptr;
    }
    if (report == report_by_message) {
      platform::message_box(nullptr, message.c_str(), "Error", platform::MB_OK);
      return nullptr;
    }
  }
  std::lock_guard<std::mutex> guard(lock_);
  // Another thread may have loaded the same texture meanwhile: theirs is kept.
  const auto [entry, added] = entries_.try_emplace(key, Entry{image, 0});
  ++entry->second.uses;
  return entry->second.image;
}

std::optional<std::shared_ptr<Kite::Image>> TextureCache::take_cached(const std::string& key) {
  std::lock_guard<std::mutex> guard(lock_);
  const auto found = entries_.find(key);
  if (found == entries_.end()) return std::nullopt;
  ++found->second.uses;
  return found->second.image;
}

void TextureCache::release(const std::string& name, const std::string& prefix) {
  const std::string key = texture_key(name, prefix);
  // The last reference goes after the lock: an image's end takes the
  // application's image lock.
  std::shared_ptr<Kite::Image> released;
  std::lock_guard<std::mutex> guard(lock_);
  const auto found = entries_.find(key);
  if (found == entries_.end()) return;
  if (--found->second.uses > 0) return;
  released = std::move(found->second.image);
  entries_.erase(found);
}

std::int32_t TextureCache::use_count(const std::string& key) {
  std::lock_guard<std::mutex> guard(lock_);
  const auto found = entries_.find(key);
  return found == entries_.end() ? 0 : found->second.uses;
}

}  // namespace corva::kite::a3d
