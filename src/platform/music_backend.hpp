#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/direct_sound.hpp"

// The music library under the engine's music interfaces: songs made from
// whole file images (tracker modules, Ogg Vorbis streams) or from decoded
// PCM, each on a channel of its own that plays, stops, pauses, loops, moves
// to a position and has a volume. Songs sound through the process's audio
// output (audio_output.hpp) beside the sound effects.
namespace platform {

// What a channel is doing, with the numbers of the library it stands in for.
inline constexpr int music_stopped = 0;
inline constexpr int music_playing = 1;
inline constexpr int music_paused = 3;

class MusicBackend {
 public:
  using Channel = std::uint32_t;  // 0: none

  virtual ~MusicBackend() = default;

  // A stopped channel over a song; 0 when the data is not a song of that kind.
  virtual Channel load_module(const std::uint8_t* data, std::size_t size) = 0;
  virtual Channel load_ogg_stream(std::vector<std::uint8_t> image) = 0;
  // PCM in a format a sound buffer takes; once the end is reached while
  // looping, the channel goes on from loop_start (a frame) to loop_end.
  virtual Channel load_pcm(const WAVEFORMATEX& format, std::vector<std::uint8_t> bytes, std::uint32_t loop_start,
                           std::uint32_t loop_end) = 0;
  virtual void free(Channel channel) = 0;

  // Plays from where the channel is, or from the start with restart.
  virtual void play(Channel channel, bool restart) = 0;
  // Stops where it is; a later play without restart goes on from there.
  virtual void stop(Channel channel) = 0;
  virtual void pause(Channel channel) = 0;
  // music_stopped, music_playing or music_paused; music_stopped for an unknown channel.
  virtual int state(Channel channel) = 0;
  virtual void set_looping(Channel channel, bool looping) = 0;
  // Modules: the start of an order (row 0).
  virtual void set_order(Channel channel, int order) = 0;
  // Streams: a byte of the decoded PCM (frames × channels × 2).
  virtual void set_byte_position(Channel channel, std::uint64_t position) = 0;
  // Volumes are percentages (0..100), the loudness linear in them.
  virtual void set_volume(Channel channel, int percent) = 0;
  virtual void set_global_volume(int percent) = 0;
  // Modules: the amplification, 50 for none.
  virtual void set_amplify(Channel channel, int amplify) = 0;
};

// The process's music library, shared by everyone who holds it and closed
// when the last holder lets go; null when the audio output cannot start.
// Main thread only.
std::shared_ptr<MusicBackend> shared_music_backend();

}  // namespace platform
