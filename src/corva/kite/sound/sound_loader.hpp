#pragma once

#include <cstdint>
#include <functional>
#include <string>

// Sounds by name over the application's sound manager. Names may use "/" or
// "\" and carry an extension; the engine is asked for the name without it and
// tries the extensions itself. A sound id is the engine's (-1: none); a play
// handle (from 1; 0: not played) names one playing instance to the functions
// below. Loading and unloading may run on any thread; playing and steering
// belong to the thread of the logic frame.
namespace corva::kite {

// The id of the named sound, loaded on first use; -1 when it cannot be
// loaded. A name that failed without insisting answers -1 at once to later
// calls that do not insist. Insisting on a missing sound gives it a silent
// placeholder in the converted-sound cache, so that it loads (silently) from
// then on.
std::int32_t load_sound_by_name(const std::string& name, bool insist);
// Installs the process-wide listener told the name of each sound whose load
// finds no file for it, before an insisting caller's placeholder stands in.
// Tests install one to list what content lacks; the game installs none. An
// empty listener removes it.
void set_sound_miss_listener(std::function<void(const std::string& name)> listener);
// Gives back one load of the id; the engine sound goes with the last one.
void unload_sound(std::int32_t id);

std::int32_t play_loaded_sound(std::int32_t id, bool looping);
std::int32_t play_sound(const std::string& name, bool looping, bool insist);
// One of the numbered variants name_0, name_1, ... (up to the first missing
// number), picked at random; the name itself when it has none.
std::int32_t play_random_sound(const std::string& name, bool looping);

void release_sound(std::int32_t handle);
// Stops and releases every playing instance: for the end of the application,
// before the sound manager that made them goes. A later application in the
// same process starts with none.
void release_all_sounds();
// Releases every instance that has stopped playing.
void release_finished_sounds();
void set_sound_position(std::int32_t handle, float seconds);
void fade_out_sound(std::int32_t handle, bool stop_when_faded, double speed);
void fade_in_sound(std::int32_t handle, double speed);
void set_playing_volume_percent(std::int32_t handle, int percent);
void set_playing_volume(std::int32_t handle, double volume);
// 0 for an unknown handle.
double playing_volume(std::int32_t handle);
bool is_playing(std::int32_t handle);
double sound_length(std::int32_t id);

// The application's effect and music volumes, in percent.
void set_sound_volume(int percent);
void set_music_volume(int percent);

// Writes a 50-byte silent wave file (two samples, 22050 Hz mono 16-bit)
// when no file of that name exists in the archives or on the disk.
void create_placeholder_wave(const std::string& file);

}  // namespace corva::kite
