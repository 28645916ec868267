#include "animation/load_animation.hpp"

#include <sstream>

#include "animation/Animation.hpp"
#include "animation/DefaultAnimationLoader.hpp"
#include "animation/SoundLayer.hpp"
#include "animation/TextureCache.hpp"
#include "animation/animation_files.hpp"
#include "animation/lower_case.hpp"
#include "corva/File.hpp"
#include "corva/io/IStream.hpp"
#include "engine/PakInterface.hpp"

namespace corva::kite::a3d {

namespace {

bool exists(const std::string& path) {
  Kite::PakInterface* pak = Kite::GetSharedPakInterface();
  return pak != nullptr ? pak->FileExists(path.c_str()) : file_exists(path.c_str());
}

// The whole file through the archives (or the disk); false when it cannot
// be opened.
bool read_bytes(const std::string& path, std::string& bytes) {
  Kite::PakInterface* pak = Kite::GetSharedPakInterface();
  if (pak == nullptr) return false;
  Kite::PakFileHandle* file = pak->FOpen(path.c_str(), "rb");
  if (file == nullptr) return false;
  bytes.clear();
  char block[65536];
  for (int got; (got = pak->FRead(block, 1, sizeof block, file)) > 0;) bytes.append(block, static_cast<std::size_t>(got));
  pak->FClose(file);
  return true;
}

std::istringstream binary_input(std::string bytes) {
  return std::istringstream(std::move(bytes), std::ios_base::in | std::ios_base::binary);
}

bool sound_file_exists(const std::string& base) {
  for (const char* extension : {".wav", ".ogg", ".mp3", ".au"})
    if (exists(base + extension)) return true;
  return false;
}

void add_loaded(SoundLayer* layer, const std::string& base, Animation::SoundInfo& sound) {
  const std::int32_t id = layer != nullptr ? layer->load_sound_by_name(base) : -1;
  if (id != -1) sound.sound_ids.push_back(id);
}

// Numbered variants beyond this many are not looked for: each probe asks the
// file system for every sound extension.
constexpr int max_sound_variants = 100;

// The variants of one timed sound, in the animation's folder. A name holding
// a NUL names no file: the file system would see only the part before it, and
// find that same file as every variant.
void load_variants(const std::string& path, Animation::SoundInfo& sound) {
  if (sound.name.find('\0') != std::string::npos) return;
  SoundLayer* layer = sound_layer();
  for (int n = 0; n < max_sound_variants; ++n) {
    const std::string base = path_beside(path, sound.name + "_" + std::to_string(n));
    if (!sound_file_exists(base)) break;
    add_loaded(layer, base, sound);
  }
  if (sound.sound_ids.empty()) add_loaded(layer, path_beside(path, sound.name), sound);
}

void load_sounds(const std::string& path, Animation& animation) {
  std::string bytes;
  if (!read_bytes(sound_script_path(path), bytes)) return;
  std::istringstream input = binary_input(std::move(bytes));
  io::IStream stream(input.rdbuf());
  stream.detect_format();
  animation.read_sounds(stream);
  Animation::Sounds kept;
  for (const auto& sound : animation.sounds()) {
    if (lower_case(sound->name).find("loop") != std::string::npos) sound->fade_in = sound->looped = true;
    load_variants(path, *sound);
    if (!sound->sound_ids.empty()) kept.push_back(sound);
  }
  animation.sounds() = std::move(kept);
}

}  // namespace

std::shared_ptr<Animation> load_animation(const std::string& path, std::int32_t report, AnimationLoaderBase& loader) {
  std::string bytes;
  if (!exists(path) || !read_bytes(path, bytes)) return nullptr;
  auto animation = std::make_shared<Animation>();
  {
    std::istringstream input = binary_input(std::move(bytes));
    io::IStream stream(input.rdbuf());
    stream.detect_format();
    Animation::read(stream, *animation);
  }
  animation->load_textures(loader, path_beside(path, ""), report);
  load_sounds(path, *animation);
  return animation;
}

std::shared_ptr<Animation> load_animation_with_default_loader(const std::string& path, std::int32_t report) {
  DefaultAnimationLoader loader;
  return load_animation(path, report, loader);
}

std::shared_ptr<Animation> load_animation_by_path(const std::string& path) {
  return load_animation_with_default_loader(path, report_by_message);
}

}  // namespace corva::kite::a3d
