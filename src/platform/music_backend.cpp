/*
 * Mixes songs into the process's audio output, each on a numbered channel. Loading wraps the data
 * in a Song of its kind and adds it, stopped, to the channel map; the control methods look the
 * channel up and change its entry under audio_lock(). For each block, mix asks the playing songs
 * for stereo frames, scales them by both volumes and adds them up. Modules render at the output
 * rate themselves, while Ogg and PCM songs share StreamSong, which wraps at the loop point and
 * resamples. A short read means the song has ended, so read must fill the block while it can.
 */
#include "platform/music_backend.hpp"

#include <tremor/ivorbisfile.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <libopenmpt/libopenmpt.hpp>
#include <map>
#include <mutex>
#include <ostream>

#include "platform/audio_output.hpp"

namespace platform {

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// A song as stereo 16-bit frames at the output rate.
class Song {
 public:
  virtual ~Song() = default;
  // Fewer frames than asked once a song that does not loop has ended.
  virtual std::size_t read(std::int16_t* out, std::size_t frames) = 0;
  virtual void rewind() = 0;
  virtual void set_looping(bool looping) { looping_ = looping; }
  // These three do nothing unless a kind of song overrides them: ModuleSong takes orders and
  // amplification, OggSong and PcmSong take byte positions.
  virtual void set_order(int) {}
  virtual void set_byte_position(std::uint64_t) {}
  virtual void set_amplify(int) {}

 protected:
  bool looping_ = false;
};

// A tracker module, rendered by libopenmpt at the output rate.
class ModuleSong final : public Song {
 public:
  ModuleSong(const std::uint8_t* data, std::size_t size) : module_(data, size, quiet()) { module_.set_repeat_count(0); }

  std::size_t read(std::int16_t* out, std::size_t frames) override {
    return module_.read_interleaved_stereo(audio_output_rate, frames, out);
  }
  void rewind() override { module_.set_position_seconds(0.0); }
  void set_looping(bool looping) override {
    Song::set_looping(looping);
    // libopenmpt repeats forever at -1 and plays once at 0; only at 0 does its read come up short
    // and let mix stop the channel.
    module_.set_repeat_count(looping ? -1 : 0);
  }
  void set_order(int order) override {
    if (order >= 0) module_.set_position_order_row(order, 0);
  }
  void set_amplify(int amplify) override {
    // 50 leaves the module as it is; each halving takes 6 dB off.
    const int millibels = amplify <= 0 ? -10000 : static_cast<int>(std::lround(2000.0 * std::log10(amplify / 50.0)));
    module_.set_render_param(openmpt::module::RENDER_MASTERGAIN_MILLIBEL, millibels);
  }

 private:
  static std::ostream& quiet() {
    static std::ostream nowhere(nullptr);  // the library's own messages go nowhere
    return nowhere;
  }

  openmpt::module module_;
};

// A song decoded as it plays, at its own rate, resampled linearly to the output rate.
class StreamSong : public Song {
 public:
  // Source frames per output frame in 32.32 fixed point: a source at half the output rate gives
  // 0x80000000, so each of its frames spans two output frames. The shift is done in 64 bits
  // because the rate would not survive it in 32.
  explicit StreamSong(std::uint32_t rate) : step_((static_cast<std::uint64_t>(rate) << 32) / audio_output_rate) {}

  std::size_t read(std::int16_t* out, std::size_t frames) override {
    // At equal rates nothing needs interpolating, so the source writes straight into out, and
    // buffer_, count_ and position_ stay unused.
    if (step_ == (1ull << 32)) return read_looped(out, frames);
    std::size_t done = 0;
    for (; done < frames; ++done, position_ += step_) {
      std::size_t index = static_cast<std::size_t>(position_ >> 32);
      // Interpolation needs the frame after index too, so more is read as soon as index is the
      // last one buffered. refill moves the frames and position_ down together, which is why index
      // is worked out again afterwards.
      if (index + 1 >= count_ && !refill(index)) break;
      index = static_cast<std::size_t>(position_ >> 32);
      // At the very end of the source there is no following frame; the last one is then held
      // instead of reading past count_.
      const std::size_t next = index + 1 < count_ ? index + 1 : index;
      // The upper 16 bits of the fraction are enough for 16-bit samples. The type is 64-bit
      // because a difference of up to 65535 times a fraction of up to 65535 overflows 32 bits.
      // With s0 = 100, s1 = 200 and fraction 0x8000 the result is 150.
      const std::int64_t fraction = static_cast<std::int64_t>((position_ >> 16) & 0xFFFF);
      for (int side = 0; side < 2; ++side) {
        const std::int32_t s0 = buffer_[2 * index + side], s1 = buffer_[2 * next + side];
        out[2 * done + side] = static_cast<std::int16_t>(s0 + (((s1 - s0) * fraction) >> 16));
      }
    }
    return done;
  }

  void rewind() override { seek_frame(0); }

 protected:
  // The next frames at the source's rate, as stereo; 0 at its end.
  virtual std::size_t read_source(std::int16_t* out, std::size_t frames) = 0;
  virtual void seek_source(std::uint64_t frame) = 0;
  virtual std::uint64_t loop_start() const { return 0; }

  // Every move must come through here and not through seek_source alone: frames buffered from the
  // old place would otherwise still be played, and position_ would point into them.
  void seek_frame(std::uint64_t frame) {
    seek_source(frame);
    count_ = 0;
    position_ = 0;
  }

 private:
  // Reads on across the loop point while looping.
  std::size_t read_looped(std::int16_t* out, std::size_t frames) {
    std::size_t done = 0;
    bool emptyLoop = false;
    while (done < frames) {
      const std::size_t got = read_source(out + 2 * done, frames - done);
      done += got;
      if (got > 0) {
        emptyLoop = false;
        continue;
      }
      // At the end of the source a looping song goes back to its loop start and tries again. If
      // that read also gives nothing, the second pass through here breaks out; without the flag an
      // empty loop would spin forever inside the mixer.
      if (!looping_ || emptyLoop) break;
      seek_source(loop_start());
      emptyLoop = true;  // a loop that gives nothing ends the song
    }
    return done;
  }

  // Keeps frame `index` (and what follows) and reads more behind it; false
  // when the source has nothing left at `index`.
  bool refill(std::size_t index) {
    // When the step is above one frame, index can lie beyond count_. Only the buffered frames are
    // dropped then, and the rest of the distance stays in position_ to be skipped in the newly
    // read ones.
    const std::size_t dropped = std::min(index, count_);
    std::copy(buffer_.begin() + 2 * dropped, buffer_.begin() + 2 * count_, buffer_.begin());
    count_ -= dropped;
    // Only whole frames are taken off, so the fraction survives. With count_ = 2048 and index =
    // 2047, the last frame moves to 0, count_ becomes 1 and up to 2047 frames are read behind it.
    position_ -= static_cast<std::uint64_t>(dropped) << 32;
    // Reading through read_looped puts the loop's first frames directly behind its last ones, so
    // interpolation runs across the seam.
    count_ += read_looped(buffer_.data() + 2 * count_, capacity - count_);
    return static_cast<std::size_t>(position_ >> 32) < count_;
  }

  static constexpr std::size_t capacity = 2048;
  std::uint64_t step_;
  std::uint64_t position_ = 0;  // in buffer_, 32.32 fixed point
  std::size_t count_ = 0;
  std::array<std::int16_t, 2 * capacity> buffer_{};
};

// An Ogg Vorbis stream decoded by Tremor from the file's image in memory.
class OggSong final : public StreamSong {
 public:
  static std::unique_ptr<OggSong> Open(std::vector<std::uint8_t> image) {
    // Memory lives on the heap because the decoder is handed its address; that address stays the
    // same when the unique_ptr moves into the song. No close callback is passed, as the image is
    // released with Memory.
    auto memory = std::make_unique<Memory>(Memory{std::move(image), 0});
    OggVorbis_File file;
    const ov_callbacks callbacks{&Memory::Read, &Memory::Seek, nullptr, &Memory::Tell};
    if (ov_open_callbacks(memory.get(), &file, nullptr, 0, callbacks) != 0) return nullptr;
    const vorbis_info* info = ov_info(&file, -1);
    if (!info || info->channels < 1 || info->rate < 1000 || info->rate > 200000) {
      // No OggSong exists yet whose destructor would release the decoder, so it has to be cleared
      // here.
      ov_clear(&file);
      return nullptr;
    }
    return std::unique_ptr<OggSong>(new OggSong(std::move(memory), file, static_cast<std::uint32_t>(info->rate)));
  }

  // The body runs before the members are destroyed, so memory_ is still there while the decoder
  // shuts down.
  ~OggSong() override { ov_clear(&file_); }

  void set_byte_position(std::uint64_t position) override {
    // The position counts bytes of 16-bit PCM: in stereo a frame takes 4 bytes, so byte 4000 is
    // frame 1000. An uneven position rounds down to its frame.
    seek_frame(position / (2 * static_cast<std::uint64_t>(channels())));
  }

 protected:
  std::size_t read_source(std::int16_t* out, std::size_t frames) override {
    const int channels = this->channels();
    decoded_.resize(frames * channels);
    int errors = 0;
    for (;;) {
      int section = 0;
      // ov_read may give fewer frames than asked; read_looped keeps calling until it has enough or
      // gets 0.
      const long bytes = ov_read(&file_, reinterpret_cast<char*>(decoded_.data()),
                                 static_cast<int>(decoded_.size() * 2), &section);
      if (bytes == 0) return 0;
      if (bytes < 0) {
        // A negative result is often just a gap in the data, and the next call can go on behind
        // it. The count starts afresh with each read_source call, so only the 17th error within
        // one call ends the stream.
        if (++errors > 16) return 0;  // damaged past repair: the stream ends here
        continue;
      }
      const std::size_t got = static_cast<std::size_t>(bytes) / (2 * channels);
      for (std::size_t i = 0; i < got; ++i) {
        out[2 * i] = decoded_[i * channels];
        // Mono goes to both sides; of more than two channels the first two are used.
        out[2 * i + 1] = decoded_[i * channels + (channels > 1 ? 1 : 0)];
      }
      return got;
    }
  }

  void seek_source(std::uint64_t frame) override { ov_pcm_seek(&file_, static_cast<ogg_int64_t>(frame)); }

 private:
  struct Memory {
    std::vector<std::uint8_t> bytes;
    std::size_t position;

    static std::size_t Read(void* buffer, std::size_t size, std::size_t count, void* source) {
      auto* memory = static_cast<Memory*>(source);
      if (size == 0) return 0;
      // Like fread, this hands out whole items only. The subtraction cannot wrap, because Seek and
      // Read keep position within the image.
      const std::size_t n = std::min(count, (memory->bytes.size() - memory->position) / size);
      std::memcpy(buffer, memory->bytes.data() + memory->position, n * size);
      memory->position += n * size;
      return n;
    }
    static int Seek(void* source, ogg_int64_t offset, int origin) {
      auto* memory = static_cast<Memory*>(source);
      const ogg_int64_t base = origin == SEEK_SET ? 0
                               : origin == SEEK_CUR ? static_cast<ogg_int64_t>(memory->position)
                                                    : static_cast<ogg_int64_t>(memory->bytes.size());
      const ogg_int64_t target = base + offset;
      // The end itself is a valid target, since seeking there and asking Tell is how a length is
      // found. A refused seek leaves position as it was.
      if (target < 0 || target > static_cast<ogg_int64_t>(memory->bytes.size())) return -1;
      memory->position = static_cast<std::size_t>(target);
      return 0;
    }
    static long Tell(void* source) { return static_cast<long>(static_cast<Memory*>(source)->position); }
  };

  OggSong(std::unique_ptr<Memory> memory, const OggVorbis_File& file, std::uint32_t rate)
      : StreamSong(rate), memory_(std::move(memory)), file_(file) {}

  int channels() {
    const vorbis_info* info = ov_info(&file_, -1);
    return info && info->channels > 0 ? info->channels : 1;
  }

  std::unique_ptr<Memory> memory_;  // the decoder reads from it through its address
  OggVorbis_File file_;
  std::vector<std::int16_t> decoded_;
};

// Decoded PCM held whole, looping between two frames.
class PcmSong final : public StreamSong {
 public:
  PcmSong(const WAVEFORMATEX& format, std::vector<std::uint8_t> bytes, std::uint32_t loopStart, std::uint32_t loopEnd)
      : StreamSong(format.nSamplesPerSec), format_(format), bytes_(std::move(bytes)) {
    // An incomplete frame at the end is left out: 1003 bytes at 4 bytes a frame give 250 frames.
    frames_ = static_cast<std::uint32_t>(bytes_.size() / format_.nBlockAlign);
    // A loop end of 0 or past the data means the end of the data. The start is then held to that
    // end; if both are equal the loop is empty, and read_looped ends the song.
    loopEnd_ = loopEnd == 0 || loopEnd > frames_ ? frames_ : loopEnd;
    loopStart_ = std::min(loopStart, loopEnd_);
  }

  void set_byte_position(std::uint64_t position) override {
    seek_frame(std::min<std::uint64_t>(position / format_.nBlockAlign, frames_));
  }

 protected:
  std::size_t read_source(std::int16_t* out, std::size_t frames) override {
    // Frames behind the loop end are heard only when the song is not looping. If looping is
    // switched on while frame_ is already past loopEnd_, n is 0 and read_looped moves to the loop
    // start.
    const std::uint32_t end = looping_ ? loopEnd_ : frames_;
    const std::size_t n = frame_ < end ? std::min<std::size_t>(frames, end - frame_) : 0;
    const int second = format_.nChannels > 1 ? 1 : 0;
    for (std::size_t i = 0; i < n; ++i) {
      const std::uint8_t* frame = bytes_.data() + (frame_ + i) * format_.nBlockAlign;
      out[2 * i] = sample(frame, 0);
      out[2 * i + 1] = sample(frame, second);
    }
    frame_ += static_cast<std::uint32_t>(n);
    return n;
  }

  // Clamped while still 64 bits wide; narrowing first could turn a huge frame number into a small
  // valid one.
  void seek_source(std::uint64_t frame) override { frame_ = static_cast<std::uint32_t>(std::min<std::uint64_t>(frame, frames_)); }
  std::uint64_t loop_start() const override { return loopStart_; }

 private:
  std::int16_t sample(const std::uint8_t* frame, int channel) const {
    // 8-bit samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255 becomes
    // 32512. 16-bit ones are signed, low byte first.
    if (format_.wBitsPerSample == 8) return static_cast<std::int16_t>((frame[channel] - 128) * 256);
    const std::uint8_t* at = frame + 2 * channel;
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(at[0] | (at[1] << 8)));
  }

  WAVEFORMATEX format_;
  std::vector<std::uint8_t> bytes_;
  std::uint32_t frames_ = 0;
  std::uint32_t frame_ = 0;
  std::uint32_t loopStart_ = 0;
  std::uint32_t loopEnd_ = 0;
};

// PcmSong relies on this check: a matching nBlockAlign is never 0, so it can be divided by, and it
// keeps sample within its frame.
bool IsPcmFormat(const WAVEFORMATEX& format) {
  return format.wFormatTag == WAVE_FORMAT_PCM && (format.nChannels == 1 || format.nChannels == 2) &&
         (format.wBitsPerSample == 8 || format.wBitsPerSample == 16) &&
         format.nBlockAlign == format.nChannels * format.wBitsPerSample / 8 && format.nSamplesPerSec >= 1000 &&
         format.nSamplesPerSec <= 200000;
}

class AudioMusicBackend final : public MusicBackend, public AudioSource {
 public:
  // Detaching comes first, while channels_ and scratch_ still exist for mix.
  ~AudioMusicBackend() override { detach_audio_source(this); }

  Channel load_module(const std::uint8_t* data, std::size_t size) override {
    try {
      return add(std::make_unique<ModuleSong>(data, size));
    } catch (...) {
      return 0;  // the library refused the data
    }
  }

  Channel load_ogg_stream(std::vector<std::uint8_t> image) override {
    std::unique_ptr<OggSong> song = OggSong::Open(std::move(image));
    return song ? add(std::move(song)) : 0;
  }

  Channel load_pcm(const WAVEFORMATEX& format, std::vector<std::uint8_t> bytes, std::uint32_t loopStart,
                   std::uint32_t loopEnd) override {
    if (!IsPcmFormat(format) || bytes.size() < format.nBlockAlign) return 0;
    return add(std::make_unique<PcmSong>(format, std::move(bytes), loopStart, loopEnd));
  }

  void free(Channel channel) override {
    // Must be declared before the lock: locals go in reverse order, so the lock is released before
    // the song is destroyed and its cleanup does not hold up the mixer.
    std::unique_ptr<Song> song;  // destroyed outside the lock
    Lock lock(audio_lock());
    const auto found = channels_.find(channel);
    if (found == channels_.end()) return;
    song = std::move(found->second.song);
    channels_.erase(found);
  }

  void play(Channel channel, bool restart) override {
    change(channel, [restart](Entry& entry) {
      if (restart) entry.song->rewind();
      entry.state = music_playing;
    });
  }
  void stop(Channel channel) override {
    change(channel, [](Entry& entry) { entry.state = music_stopped; });
  }
  void pause(Channel channel) override {
    change(channel, [](Entry& entry) {
      // A stopped channel stays stopped; pausing it must not make it look resumable.
      if (entry.state == music_playing) entry.state = music_paused;
    });
  }
  int state(Channel channel) override {
    int answer = music_stopped;
    change(channel, [&answer](Entry& entry) { answer = entry.state; });
    return answer;
  }
  void set_looping(Channel channel, bool looping) override {
    change(channel, [looping](Entry& entry) { entry.song->set_looping(looping); });
  }
  void set_order(Channel channel, int order) override {
    change(channel, [order](Entry& entry) { entry.song->set_order(order); });
  }
  void set_byte_position(Channel channel, std::uint64_t position) override {
    change(channel, [position](Entry& entry) { entry.song->set_byte_position(position); });
  }
  void set_volume(Channel channel, int percent) override {
    change(channel, [percent](Entry& entry) { entry.volume = std::clamp(percent, 0, 100); });
  }
  void set_global_volume(int percent) override {
    Lock lock(audio_lock());
    global_ = std::clamp(percent, 0, 100);
  }
  void set_amplify(Channel channel, int amplify) override {
    change(channel, [amplify](Entry& entry) { entry.song->set_amplify(amplify); });
  }

  // Takes no lock itself although it walks channels_, so it has to run with audio_lock() held.
  void mix(std::int32_t* accumulator, std::size_t frames) override {
    scratch_.resize(2 * frames);
    for (auto& [channel, entry] : channels_) {
      if (entry.state != music_playing) continue;
      const std::size_t got = entry.song->read(scratch_.data(), frames);
      // The gain is 16.16 fixed point: volumes 100 and 100 give 65536, which is unity, and 50 and
      // 100 give 32768. The largest product, 655360000, still fits 32 bits.
      const std::int32_t gain = entry.volume * global_ * 65536 / 10000;
      for (std::size_t i = 0; i < 2 * got; ++i) accumulator[i] += scaled_sample(scratch_[i], gain);
      if (got < frames) entry.state = music_stopped;  // a song that does not loop has ended
    }
  }

 private:
  struct Entry {
    std::unique_ptr<Song> song;
    int state = music_stopped;
    int volume = 100;
  };

  Channel add(std::unique_ptr<Song> song) {
    Lock lock(audio_lock());
    // Numbers count up from 1 and are not handed out again after free, so a stale channel does not
    // reach a newer song; 0 stays the mark for failure.
    const Channel channel = next_++;
    channels_[channel].song = std::move(song);
    return channel;
  }

  // Runs apply on the entry under the lock. An unknown channel, 0 included, is passed over
  // silently, so callers need not check a failed load.
  template <class Change>
  void change(Channel channel, Change&& apply) {
    Lock lock(audio_lock());
    const auto found = channels_.find(channel);
    if (found != channels_.end()) apply(found->second);
  }

  std::map<Channel, Entry> channels_;
  Channel next_ = 1;
  int global_ = 100;
  std::vector<std::int16_t> scratch_;
};

}  // namespace

std::shared_ptr<MusicBackend> shared_music_backend() {
  // A weak pointer, so that this function does not keep the backend alive itself. It is set only
  // after attaching succeeds; after a failure the next call tries again.
  static std::weak_ptr<AudioMusicBackend> shared;
  if (std::shared_ptr<AudioMusicBackend> existing = shared.lock()) return existing;
  auto backend = std::make_shared<AudioMusicBackend>();
  if (!attach_audio_source(backend.get())) return nullptr;
  shared = backend;
  return backend;
}

}  // namespace platform
