#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "a3dtool/AnimationDescription.hpp"
#include "animation/Animation.hpp"
#include "animation/Controller.hpp"

namespace Kite {
class Image;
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

// An image of that size without pixels: the chunks need only its size.
std::shared_ptr<Kite::Image> image(int width, int height);

}  // namespace anim_test
