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
  std::lock_guard<std::mutex> guard(lock_);
  const auto found = entries_.find(key);
  if (found != entries_.end()) {
    ++found->second.uses;
    return found->second.image;
  }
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
  entries_[key] = Entry{image, 1};
  return image;
}

void TextureCache::release(const std::string& name, const std::string& prefix) {
  const std::string key = texture_key(name, prefix);
  std::lock_guard<std::mutex> guard(lock_);
  const auto found = entries_.find(key);
  if (found == entries_.end()) return;
  if (--found->second.uses <= 0) entries_.erase(found);
}

std::int32_t TextureCache::use_count(const std::string& key) {
  std::lock_guard<std::mutex> guard(lock_);
  const auto found = entries_.find(key);
  return found == entries_.end() ? 0 : found->second.uses;
}

}  // namespace corva::kite::a3d
