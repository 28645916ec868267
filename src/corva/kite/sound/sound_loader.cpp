#include "corva/kite/sound/sound_loader.hpp"

#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "corva/LogChannel.hpp"
#include "corva/math/random.hpp"
#include "corva/paths.hpp"
#include "engine/DSoundManager.hpp"
#include "engine/KiteAppBase.hpp"
#include "engine/SoundInstance.hpp"
#include "engine/SoundManager.hpp"
#include "engine/converted_sound_cache.hpp"
#include "engine/pak_file.hpp"
#include "platform/replace_file.hpp"

namespace corva::kite {

namespace {

struct Loader {
  std::recursive_mutex lock;
  std::map<std::int32_t, std::int32_t> load_counts;
  std::set<std::string> failed_names;
  std::function<void(const std::string&)> miss_listener;
};

Loader& loader() {
  static Loader instance;
  return instance;
}

// Touched only by the thread of the logic frame.
std::map<std::int32_t, Kite::SoundInstance*> playing_sounds;
std::int32_t next_handle = 0;

Kite::SoundManager* sound_manager() { return Kite::gAppBase != nullptr ? Kite::gAppBase->soundManager.get() : nullptr; }

std::string normalised(std::string name) {
  for (char& c : name)
    if (c == '/') c = '\\';
  return name;
}

std::string joined(std::string_view folder, std::string_view name) {
  std::string path(folder);
  if (!path.empty()) path += '\\';
  return path.append(name);
}

std::string without_extension(const std::string& name) {
  const PathParts parts = split_path(name);
  return joined(parts.folder, parts.base_name);
}

// The engine keeps the name of a failed load (or of a released table) on an
// id without a sound and answers that id to the next load of the name. Such
// an id is loaded again from the files here, and given up when that fails,
// so that no id that plays nothing is handed out.
std::int32_t engine_load(Kite::SoundManager& manager, const std::string& base) {
  const int id = manager.LoadSound(base);
  if (id < 0 || !manager.Initialized() || manager.GetSoundLength(id) > 0) return id;
  return manager.LoadSound(static_cast<unsigned>(id), base) ? id : -1;
}

// The placeholder of a missing sound lies where its converted copy would:
// the engine reads that file before the sound's own files.
void write_placeholder(Kite::SoundManager& manager, const std::string& base) {
  auto* direct_sound = dynamic_cast<Kite::DSoundManager*>(&manager);
  if (direct_sound == nullptr) return;
  const std::string file = Kite::ConvertedSoundFileName(direct_sound->GetCacheFolder(), base);
  if (!file.empty()) create_placeholder_wave(file);
}

void log_failure(Kite::SoundManager& manager, const std::string& name) {
  error_channel << "can't load sound: " << name << " num loaded sources: " << manager.GetNumSounds() << std::endl;
}

Kite::SoundInstance* find_playing(std::int32_t handle) {
  const auto found = playing_sounds.find(handle);
  return found != playing_sounds.end() ? found->second : nullptr;
}

std::int32_t take_handle() {
  if (next_handle == 0) next_handle = 1;
  return next_handle++;
}

bool variant_exists(const std::string& candidate, std::string_view extension) {
  if (!extension.empty()) return Kite::PakFileExists((candidate + std::string(extension)).c_str());
  for (const char* tried : {".wav", ".ogg", ".mp3", ".au"})
    if (Kite::PakFileExists((candidate + tried).c_str())) return true;
  return false;
}

// A sound has at most this many numbered variants.
constexpr int max_sound_variants = 100;

// name_0, name_1, ... up to the first number without a file. A name holding
// a NUL has none: the file system would see only the part before it, the
// same file for every number.
std::vector<std::string> numbered_variants(const std::string& name) {
  std::vector<std::string> variants;
  if (name.find('\0') != std::string::npos) return variants;
  const PathParts parts = split_path(name);
  for (int k = 0; k < max_sound_variants; ++k) {
    const std::string candidate = joined(parts.folder, std::string(parts.base_name) + "_" + std::to_string(k));
    if (!variant_exists(candidate, parts.extension)) return variants;
    variants.push_back(candidate + std::string(parts.extension));
  }
  return variants;
}

}  // namespace

std::int32_t load_sound_by_name(const std::string& name, bool insist) {
  Loader& state = loader();
  std::lock_guard guard(state.lock);
  Kite::SoundManager* manager = sound_manager();
  const std::string n = normalised(name);
  if (manager == nullptr || (!insist && state.failed_names.count(n) != 0)) return -1;
  const std::string base = without_extension(n);
  std::int32_t id = engine_load(*manager, base);
  if (id == -1) {
    if (state.miss_listener) state.miss_listener(name);
    if (insist) {
      write_placeholder(*manager, base);
      id = engine_load(*manager, base);
    }
    if (id == -1) {
      state.failed_names.insert(n);
      if (insist) log_failure(*manager, n);
      return -1;
    }
  }
  ++state.load_counts[id];
  return id;
}

void set_sound_miss_listener(std::function<void(const std::string& name)> listener) {
  Loader& state = loader();
  std::lock_guard guard(state.lock);
  state.miss_listener = std::move(listener);
}

void unload_sound(std::int32_t id) {
  if (id == -1) return;
  Loader& state = loader();
  std::lock_guard guard(state.lock);
  std::int32_t& count = state.load_counts[id];
  if (--count > 0) return;
  state.load_counts.erase(id);
  if (Kite::SoundManager* manager = sound_manager()) manager->ReleaseSound(static_cast<unsigned>(id));
}

std::int32_t play_loaded_sound(std::int32_t id, bool looping) {
  release_finished_sounds();
  Kite::SoundManager* manager = sound_manager();
  if (id == -1 || manager == nullptr) return 0;
  Kite::SoundInstance* instance = manager->GetSoundInstance(static_cast<unsigned>(id));
  if (instance == nullptr) return 0;
  const std::int32_t handle = take_handle();
  instance->Play(looping, false);
  playing_sounds[handle] = instance;
  return handle;
}

std::int32_t play_sound(const std::string& name, bool looping, bool insist) {
  const std::int32_t id = load_sound_by_name(name, insist);
  return id == -1 ? 0 : play_loaded_sound(id, looping);
}

std::int32_t play_random_sound(const std::string& name, bool looping) {
  const std::vector<std::string> variants = numbered_variants(name);
  if (variants.empty()) return play_sound(name, looping, true);
  // Rounded, so the two ends of the list come up half as often as the others.
  const float last = static_cast<float>(variants.size() - 1);
  const auto index = static_cast<std::size_t>(math::random_unit() * last + 0.5f);
  return play_sound(variants[index], looping, true);
}

void release_sound(std::int32_t handle) {
  const auto found = playing_sounds.find(handle);
  if (found == playing_sounds.end()) return;
  found->second->Stop();
  found->second->Release();
  playing_sounds.erase(found);
}

void release_all_sounds() {
  while (!playing_sounds.empty()) release_sound(playing_sounds.begin()->first);
}

void release_finished_sounds() {
  for (auto entry = playing_sounds.begin(); entry != playing_sounds.end();) {
    if (entry->second->IsPlaying()) {
      ++entry;
      continue;
    }
    entry->second->Release();
    entry = playing_sounds.erase(entry);
  }
}

void set_sound_position(std::int32_t handle, float seconds) {
  if (Kite::SoundInstance* instance = find_playing(handle)) instance->SetPosition(seconds);
}

void fade_out_sound(std::int32_t handle, bool stop_when_faded, double speed) {
  if (Kite::SoundInstance* instance = find_playing(handle)) instance->FadeOut(stop_when_faded, speed, false);
}

void fade_in_sound(std::int32_t handle, double speed) {
  if (Kite::SoundInstance* instance = find_playing(handle)) instance->FadeIn(speed);
}

void set_playing_volume_percent(std::int32_t handle, int percent) {
  set_playing_volume(handle, static_cast<double>(percent) / 100.0);
}

void set_playing_volume(std::int32_t handle, double volume) {
  if (Kite::SoundInstance* instance = find_playing(handle)) instance->SetVolume(volume);
}

double playing_volume(std::int32_t handle) {
  Kite::SoundInstance* instance = find_playing(handle);
  return instance != nullptr ? instance->GetVolume() : 0.0;
}

bool is_playing(std::int32_t handle) {
  Kite::SoundInstance* instance = find_playing(handle);
  return instance != nullptr && instance->IsPlaying();
}

double sound_length(std::int32_t id) {
  Kite::SoundManager* manager = sound_manager();
  return manager != nullptr ? manager->GetSoundLength(id) : 0.0;
}

void set_sound_volume(int percent) {
  if (Kite::gAppBase != nullptr) Kite::gAppBase->SetSfxVolume(static_cast<double>(percent) / 100.0);
}

void set_music_volume(int percent) {
  if (Kite::gAppBase != nullptr) Kite::gAppBase->SetMusicVolume(static_cast<double>(percent) / 100.0);
}

void create_placeholder_wave(const std::string& file) {
  if (Kite::PakFileExists(file.c_str())) return;
  static constexpr char silent_wave[50] = {
      'R', 'I', 'F', 'F', 42, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 18, 0, 0, 0, 1, 0, 1, 0, 0x22, 0x56,
      0, 0, 0x44, static_cast<char>(0xAC), 0, 0, 2, 0, 16, 0, 18, 0, 'd', 'a', 't', 'a', 4, 0, 0, 0, 0, 0, 0, 0};
  // Written whole or not at all: a placeholder cut short would be kept as it is.
  if (create_path_directories(file)) platform::replace_file(file, std::string_view(silent_wave, sizeof silent_wave));
}

}  // namespace corva::kite
