#pragma once

#include <cstdint>
#include <string>

// A small procedural face of the application's music interface: songs are
// loaded under ids handed out here (0, 1, ... for each successful load) and
// played, faded, paused and queried by them. Main thread only.
namespace corva::kite {

// The new song's id; -1 when there is no application or music interface, or
// the song cannot be loaded (no id is used up then).
std::int32_t load_music(const std::string& file);
// The other functions do nothing while there is no music interface.
void unload_music(std::int32_t id);
void play_music(std::int32_t id, std::int32_t offset, bool no_loop);
void stop_music(std::int32_t id);
void pause_all_music();
void resume_all_music();
bool is_music_playing(std::int32_t id);
void fade_in_music(std::int32_t id, std::int32_t offset, double speed, bool no_loop);
void fade_out_music(std::int32_t id, bool stop_when_silent, double speed);
// percent / 100 as the song's volume.
void set_song_volume(std::int32_t id, std::int32_t percent);

}  // namespace corva::kite
