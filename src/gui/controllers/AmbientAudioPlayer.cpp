/*
 * Reads a list of audio entries from properties and starts them as time passes. The load step
 * picks the policy, collects the entries and either starts the first or draws a start delay for
 * each; the update step then adds up the time and hands over to the policy's own routine. Both
 * routines start pieces through the same play function, which creates and loads a unit when it is
 * first needed. Times are in seconds on the player's own clock, which moves only with updates.
 */
#include "gui/controllers/AmbientAudioPlayer.hpp"

#include <cctype>
#include <charconv>
#include <cmath>
#include <string_view>
#include <utility>
#include <vector>

#include "core/AudioServices.hpp"
#include "core/AudioUnitBase.hpp"
#include "core/MusicAmbient.hpp"
#include "core/SoundAmbient.hpp"
#include "core/data_paths.hpp"
#include "core/numbered_holders.hpp"
#include "corva/LogChannel.hpp"
#include "corva/kite/KitePropertyHolder.hpp"
#include "corva/math/random.hpp"

namespace corva::tidewell::gui {

namespace {

LogChannel channel("Main.AmbientAudioPlayer", log_channel_info, 0);
LogChannel error_channel("Main.AmbientAudioPlayer", log_channel_error, 0);

enum class Policy { none = 0, sequence = 1, random = 2 };
enum class AudioType { sound = 0, music = 1 };

struct Interval {
  float min = 0.0f;
  float max = 0.0f;

  float draw() const { return math::random_float(min, max); }
};

// The longest leading decimal number of the text after its leading blanks;
// 0 when there is none or it is not finite.
float leading_number(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  // The number parser takes neither leading blanks nor a plus sign, so both are removed first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  float value = 0.0f;
  // Parsing stops at the first character that doesn't fit, so "3.5; 8" gives 3.5. The fixed format
  // takes no exponent: "1e3" gives 1.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  (void)end;
  return error == std::errc() && std::isfinite(value) ? value : 0.0f;
}

// "min; max": without a ";" the max is 0.
Interval parse_interval(const std::string& text) {
  const std::size_t separator = text.find(';');
  const float max = separator == std::string::npos ? 0.0f : leading_number(std::string_view(text).substr(separator + 1));
  return {leading_number(text), max};
}

// One piece of the list with its playing state. The pause serves only the sequence policy; the two
// intervals, the next time and the loops flag serve only the random one.
struct AudioEntry {
  AudioType type = AudioType::sound;
  std::string path;
  Interval time_interval;
  float pause = 0.0f;
  Interval start_delay_interval;
  float next_time = 0.0f;
  std::shared_ptr<core::AudioUnitBase> unit;
  // The file did not load: nothing of this entry will ever play.
  bool silent = false;
  // A random entry without a time between its plays: it starts again only
  // once it has ended, never in every frame.
  bool loops = false;

  bool is_playing() const { return unit && unit->is_playing(); }
};

}  // namespace

struct AmbientAudioPlayer::Impl {
  std::string list_path;
  std::string manager_id;
  std::shared_ptr<core::AudioServices> services;
  Policy policy = Policy::none;
  std::vector<AudioEntry> entries;
  std::size_t current = 0;
  // When the next piece of a sequence is due, on the elapsed clock; 0 means that no wait has
  // begun.
  float next_start_time = 0.0f;
  float elapsed = 0.0f;

  ~Impl() {
    // Units are stopped and unloaded here because nothing else ends a piece that is still playing.
    for (AudioEntry& entry : entries) stop(entry);
  }

  void load() {
    kite::KitePropertyHolder holder(list_path, manager_id);
    const std::string policy_text = holder.value_text("type", "");
    if (policy_text == "sequence") {
      policy = Policy::sequence;
    } else if (policy_text == "random") {
      policy = Policy::random;
    } else {
      error_channel << "Attempt to take non-existent audio playing policy: '" << policy_text << "' in " << list_path
                    << std::endl;
      // Leaves the policy at none and the entries empty, so later updates only count time.
      return;
    }
    for (const std::string& path : core::numbered_holder_paths(manager_id, list_path + "/audio.")) read_entry(path);
    if (entries.empty()) return;
    if (policy == Policy::sequence) {
      current = 0;
      play(entries.front());
      next_start_time = 0.0f;
    } else {
      // The clock still stands at 0 when loading comes before the first update, so a drawn delay
      // serves directly as a due time.
      for (AudioEntry& entry : entries) entry.next_time = entry.start_delay_interval.draw();
    }
  }

  void read_entry(const std::string& path) {
    kite::KitePropertyHolder holder(path, manager_id);
    AudioEntry entry;
    const std::string type = holder.value_text("type", "");
    if (type == "sound") {
      entry.type = AudioType::sound;
    } else if (type == "music") {
      entry.type = AudioType::music;
    } else {
      error_channel << "Attempt to take non-existent audio type: '" << type << "' in " << path << std::endl;
      // Returning before the entry is added keeps it out of the list, so the playing code meets
      // only known types.
      return;
    }
    entry.path = holder.value_text("path", "");
    entry.time_interval = parse_interval(holder.value_text("time_interval", "0; 0"));
    entry.pause = leading_number(holder.value_text("pause", "0"));
    entry.start_delay_interval = parse_interval(holder.value_text("start_delay_interval", "0; 0"));
    entries.push_back(std::move(entry));
  }

  std::shared_ptr<core::AudioUnitBase> create_unit(AudioType type) const {
    if (type == AudioType::music) return std::make_shared<core::MusicAmbient>(services);
    return std::make_shared<core::SoundAmbient>(services);
  }

  void play(AudioEntry& entry) {
    if (entry.silent) return;
    // The unit is kept after its first load and reused for later plays. A failed load marks the
    // entry silent, so it is neither tried nor logged again.
    if (!entry.unit) {
      entry.unit = create_unit(entry.type);
      if (entry.unit->load(core::data_path(entry.path)) == -1) {
        error_channel << "Cannot load ambient audio: " << entry.path << std::endl;
        entry.silent = true;
        return;
      }
    }
    entry.unit->play();
  }

  static void stop(AudioEntry& entry) {
    if (!entry.unit) return;
    entry.unit->stop();
    entry.unit->unload();
  }

  void update(float dt) {
    elapsed += dt;
    if (policy == Policy::sequence) update_sequence();
    if (policy == Policy::random) update_random();
  }

  void update_sequence() {
    if (entries.empty() || entries[current].is_playing()) return;
    // Runs in the first update that finds the piece ended, and the pause is that of the ended
    // piece, not of the next. Noticed at 10 s with a pause of 3, the next piece starts in the
    // first update at or after 13 s; with no pause it starts in this same update.
    if (next_start_time == 0.0f) next_start_time = elapsed + entries[current].pause;
    if (elapsed < next_start_time) return;
    next_start_time = 0.0f;
    // Wraps from the last piece to the first; a list of one piece repeats it.
    current = (current + 1) % entries.size();
    play(entries[current]);
  }

  void update_random() {
    for (AudioEntry& entry : entries) {
      // Only a looping entry waits for its own end; one with an interval is started again when its
      // time comes, even if it is still playing.
      if (entry.silent || entry.next_time > elapsed || (entry.loops && entry.is_playing())) continue;
      channel << "Playing " << entry.path << ", time: " << entry.next_time << std::endl;
      play(entry);
      const float interval = entry.time_interval.draw();
      // Decided anew after each start. A draw of 6 at 12 s makes the entry due at 18 s, counted
      // from the start of the play and not from its end. A draw of 0 makes it due at once, and the
      // playing check above then holds it back until it has ended.
      entry.loops = !(interval > 0.0f);
      entry.next_time = elapsed + (entry.loops ? 0.0f : interval);
      channel << ", next_time: " << entry.next_time << std::endl;
    }
  }
};

AmbientAudioPlayer::AmbientAudioPlayer(std::string list_path, std::string property_manager_id)
    : AmbientAudioPlayer(std::move(list_path), std::move(property_manager_id), core::audio_services()) {}

AmbientAudioPlayer::AmbientAudioPlayer(std::string list_path, std::string property_manager_id,
                                       std::shared_ptr<core::AudioServices> services)
    : impl_(std::make_unique<Impl>()) {
  impl_->list_path = std::move(list_path);
  impl_->manager_id = std::move(property_manager_id);
  impl_->services = std::move(services);
}

// Defined here, where Impl is a complete type, since unique_ptr must see all of it to delete it.
AmbientAudioPlayer::~AmbientAudioPlayer() = default;

void AmbientAudioPlayer::load() { impl_->load(); }

void AmbientAudioPlayer::update(float dt) { impl_->update(dt); }

}  // namespace corva::tidewell::gui
