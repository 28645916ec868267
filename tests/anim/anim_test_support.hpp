#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "a3dtool/AnimationDescription.hpp"
#include "animation/Animation.hpp"
#include "animation/Controller.hpp"
#include "animation/SoundLayer.hpp"

namespace Kite {
class Image;
class MemoryImage;
}

namespace corva::io {
class Object;
}

// Fixtures of the animation suite: bytes written by hand, animations made
// from a3dtool descriptions, and files read back.
namespace anim_test {

using corva::kite::a3d::Animation;

// Little-endian values as the files store them.
class Bytes {
 public:
  Bytes& i32(std::int64_t value) { return put(static_cast<std::uint64_t>(value), 4); }
  Bytes& u16(std::uint32_t value) { return put(value, 2); }
  Bytes& u8(std::uint32_t value) { return put(value, 1); }
  Bytes& f32(float value);
  Bytes& sized(const std::string& text) { return i32(static_cast<std::int64_t>(text.size())).raw(text); }
  Bytes& raw(const std::string& text) {
    bytes_ += text;
    return *this;
  }
  const std::string& str() const { return bytes_; }

 private:
  Bytes& put(std::uint64_t value, int size);
  std::string bytes_;
};

// The animation that the description text describes.
a3dtool::DescribedAnimation described(const std::string& description);
// The description text of an animation read back, in the latest format.
std::string description_of(const Animation& animation);
// The ".a3d" file of a description, in the format it names.
std::string file_of(const std::string& description);

// An animation description holding the given parts.
std::string animation_of(const std::string& parts);

// A whole ".a3d" file read as the loader reads one (current or legacy stream,
// by its header).
std::unique_ptr<Animation> read_animation(const std::string& bytes);
// A whole ".snd" file read into the animation.
void read_sounds(Animation& animation, const std::string& bytes);
// One record body read by the object itself, from bytes without stream
// header (tags of the current form, sized objects); false when the stream
// failed.
bool load_body(corva::io::Object& object, const std::string& bytes);
// The body that the object writes.
std::string saved_body(const corva::io::Object& object);

// The file with one class name of its tags spelled another way.
std::string renamed(const std::string& file, const std::string& name, const std::string& other);

// A controller that only keeps its local time and counts its updates.
struct Clock : corva::g::Controller {
  void update(float time) override {
    local_time(time);
    ++updates;
  }
  int updates = 0;
};

// A sound layer that records what it is asked: loads answer the ids of
// loadable names, instances count from 1, every length is `length`.
struct RecordingSounds : corva::kite::a3d::SoundLayer {
  std::int32_t load_sound_by_name(const std::string& base) override;
  void unload_sound(std::int32_t id) override { unloaded.push_back(id); }
  std::int32_t play_loaded_sound(std::int32_t id, bool looping) override;
  void release_sound(std::int32_t instance) override {
    log.push_back("release " + std::to_string(instance));
    playing.erase(instance);
  }
  void fade_in_sound(std::int32_t instance, double) override { log.push_back("fade_in " + std::to_string(instance)); }
  void fade_out_sound(std::int32_t instance, bool, double) override {
    log.push_back("fade_out " + std::to_string(instance));
  }
  void set_sound_position(std::int32_t instance, float seconds) override;
  double sound_length(std::int32_t) override { return length; }
  bool is_playing(std::int32_t instance) override { return playing.count(instance) != 0; }

  std::vector<std::string> loadable;  // bases that load
  std::vector<std::string> loads;     // every base asked for
  std::vector<std::int32_t> unloaded;
  std::vector<std::string> log;       // "play ID looped", "release N", ...
  std::int32_t next_instance = 1;
  std::set<std::int32_t> playing;  // started and neither released nor ended by the test
  double length = 1.0;
};

// Installs the layer while it lives.
class InstalledSounds {
 public:
  explicit InstalledSounds(corva::kite::a3d::SoundLayer& layer) { corva::kite::a3d::set_sound_layer(&layer); }
  ~InstalledSounds() { corva::kite::a3d::set_sound_layer(nullptr); }
  InstalledSounds(const InstalledSounds&) = delete;
  InstalledSounds& operator=(const InstalledSounds&) = delete;
};

// An image of that size without pixels: the chunks need only its size.
std::shared_ptr<Kite::Image> image(int width, int height);

// "" when the image equals tests/anim/golden/<name>.png (which
// CORAL_UPDATE_GOLDEN=1 rewrites), else where they differ.
std::string compare_with_golden(const std::string& name, Kite::MemoryImage& image);

}  // namespace anim_test
