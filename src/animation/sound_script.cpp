#include <algorithm>
#include <vector>

#include "animation/Animation.hpp"
#include "animation/animation_files.hpp"
#include "animation/file_reading.hpp"
#include "corva/io/IStream.hpp"
#include "corva/io/OStream.hpp"
#include "corva/io/containers.hpp"
#include "corva/paths.hpp"

namespace corva::kite::a3d {

namespace {

using SoundInfo = Animation::SoundInfo;

// Scripts up to version 1 put a time before each entry and are read in time
// order; version 2 keeps its records in a list.
constexpr std::int32_t script_with_timed_entries = 1;
constexpr std::int32_t script_with_list = 2;
constexpr std::int32_t record_with_flags = 2;
constexpr std::int32_t record_with_stop_time = 3;
// A string length and a time, or a record version and a string length.
constexpr std::size_t smallest_entry = 8;

void write_sound_record(io::OStream& stream, const SoundInfo& sound, std::int32_t version) {
  stream << version << sound.name;
  if (version >= record_with_flags) stream << sound.start_time << sound.looped << sound.fade_in;
  if (version >= record_with_stop_time) stream << sound.stop_time;
}

void read_sound_record(io::IStream& stream, SoundInfo& sound) {
  std::int32_t version = 0;
  stream >> version >> sound.name;
  if (version >= record_with_flags) stream >> sound.start_time >> sound.looped >> sound.fade_in;
  if (version >= record_with_stop_time) stream >> sound.stop_time;
}

// One entry of the oldest scripts: a time, then the name alone (version 0)
// or a record whose own start time gives way to the entry's.
SoundInfo read_timed_entry(io::IStream& stream, std::int32_t script_version) {
  float time = 0.0f;
  SoundInfo sound;
  stream >> time;
  if (script_version < script_with_timed_entries)
    stream >> sound.name;
  else
    read_sound_record(stream, sound);
  SoundInfo entry;
  entry.name = std::move(sound.name);
  entry.start_time = time;
  return entry;
}

}  // namespace

void write_sound_script(io::OStream& stream, const Animation& animation, const SoundScriptFormat& format) {
  const std::int32_t version = format.script;
  stream << version;
  io::write_container_count(stream, animation.sounds().size());
  for (const auto& sound : animation.sounds()) {
    if (version <= script_with_timed_entries) {
      stream << sound->start_time;
      if (version < script_with_timed_entries) {
        stream << sound->name;
        continue;
      }
    }
    write_sound_record(stream, *sound, format.record);
  }
  stream << animation.sounds_looped();
}

void Animation::read_sounds(io::IStream& stream) {
  read_whole_file(stream, "sound script", [&] {
    std::int32_t version = 0;
    stream >> version;
    const io::CountForm form = version == script_with_list ? io::CountForm::list : io::CountForm::plain;
    std::int32_t count = 0;
    io::read_container_count(stream, smallest_entry, form, count);
    std::vector<SoundInfo> read(static_cast<std::size_t>(count));
    for (SoundInfo& sound : read) {
      if (version <= script_with_timed_entries)
        sound = read_timed_entry(stream, version);
      else
        read_sound_record(stream, sound);
    }
    if (version <= script_with_timed_entries)
      std::stable_sort(read.begin(), read.end(),
                       [](const SoundInfo& a, const SoundInfo& b) { return a.start_time < b.start_time; });
    for (SoundInfo& sound : read) sounds_.push_back(std::make_shared<SoundInfo>(std::move(sound)));
    // A script may end before its looped byte.
    if (stream.fits_remaining(1)) stream >> sounds_looped_;
  });
}

std::string path_beside(const std::string& animation_path, const std::string& name) {
  const std::size_t separator = animation_path.find_last_of("\\/");
  return separator == std::string::npos ? name : animation_path.substr(0, separator + 1) + name;
}

std::string sound_script_path(const std::string& animation_path) {
  return path_beside(animation_path, std::string(split_path(animation_path).base_name) + ".snd");
}

}  // namespace corva::kite::a3d
