/*
 * Implements the suite's helpers for moving an animation between description text, file bytes and
 * live objects, along with a recording sound layer and the golden picture check. Text is parsed
 * and built into an animation, which can then be serialised and read back through an in-memory
 * stream. The readers keep the buffer in a local declared before the stream, because the stream
 * only points to it.
 */
#include "anim/anim_test_support.hpp"

#include "engine/MemoryImage.hpp"
#include "support/GoldenPicture.hpp"

#include <cstring>
#include <sstream>
#include <stdexcept>

#include "animation/animation_files.hpp"
#include "corva/io/IStream.hpp"
#include "corva/io/OStream.hpp"
#include "engine/Image.hpp"

namespace anim_test {

namespace {

std::stringbuf input(const std::string& bytes) {
  return std::stringbuf(bytes, std::ios_base::in | std::ios_base::binary);
}

}  // namespace

// Copies the bit pattern, not the numeric value: 1.0f is 0x3F800000 and is stored as 00 00 80 3F.
Bytes& Bytes::f32(float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return put(bits, 4);
}

// Emits the lowest byte first and drops whatever lies above size bytes, so a negative i32 keeps
// its two's complement form: -1 becomes FF FF FF FF.
Bytes& Bytes::put(std::uint64_t value, int size) {
  for (int index = 0; index < size; ++index) bytes_.push_back(static_cast<char>((value >> (8 * index)) & 0xFF));
  return *this;
}

a3dtool::DescribedAnimation described(const std::string& description) {
  const auto nodes = a3dtool::parse_description(description);
  if (nodes.size() != 1) throw std::runtime_error("one animation block expected");
  return a3dtool::build_animation(nodes.front());
}

std::string description_of(const Animation& animation) {
  return a3dtool::print_description({a3dtool::describe_animation(animation, {}, {})});
}

std::string animation_of(const std::string& parts) { return "animation {\n" + parts + "}\n"; }

std::string file_of(const std::string& description) {
  const a3dtool::DescribedAnimation made = described(description);
  return corva::kite::a3d::animation_file(*made.animation, made.format);
}

std::unique_ptr<Animation> read_animation(const std::string& bytes) {
  std::stringbuf buffer = input(bytes);
  corva::io::IStream stream(&buffer);
  // The format must be settled from the header before the animation is read.
  stream.detect_format();
  auto animation = std::make_unique<Animation>();
  Animation::read(stream, *animation);
  return animation;
}

void read_sounds(Animation& animation, const std::string& bytes) {
  std::stringbuf buffer = input(bytes);
  corva::io::IStream stream(&buffer);
  stream.detect_format();
  animation.read_sounds(stream);
}

bool load_body(corva::io::Object& object, const std::string& bytes) {
  std::stringbuf buffer = input(bytes);
  corva::io::IStream stream(&buffer);
  object.load(stream);
  return !stream.failed();
}

std::string saved_body(const corva::io::Object& object) {
  std::stringbuf buffer(std::ios_base::out | std::ios_base::binary);
  corva::io::OStream stream(&buffer);
  object.save(stream);
  return buffer.str();
}

// Searches for the name together with its length prefix, so "abc" is not found inside "xabc",
// whose prefix is 4. The prefix is rewritten too, which lets the new name differ in length. Only
// the first occurrence changes, and a missing name throws.
std::string renamed(const std::string& file, const std::string& name, const std::string& other) {
  std::string changed = file;
  const std::string from = Bytes().sized(name).str();
  const std::size_t at = changed.find(from);
  if (at == std::string::npos) throw std::logic_error("no \"" + name + "\" in the file");
  return changed.replace(at, from.size(), Bytes().sized(other).str());
}

// The request is logged before the lookup, so failed loads show up as well. Ids are the index plus
// 100: with two loadable names the second gets 101, and an unknown name gets -1.
std::int32_t RecordingSounds::load_sound_by_name(const std::string& base) {
  loads.push_back(base);
  for (std::size_t i = 0; i < loadable.size(); ++i)
    if (loadable[i] == base) return static_cast<std::int32_t>(i) + 100;
  return -1;
}

std::int32_t RecordingSounds::play_loaded_sound(std::int32_t id, bool looping) {
  log.push_back("play " + std::to_string(id) + (looping ? " looped" : ""));
  playing.insert(next_instance);
  return next_instance++;
}

void RecordingSounds::set_sound_position(std::int32_t instance, float seconds) {
  // A stream prints 0.5 as "0.5", where std::to_string would give "0.500000".
  std::ostringstream text;
  text << "position " << instance << " " << seconds;
  log.push_back(text.str());
}

std::string compare_with_golden(const std::string& name, Kite::MemoryImage& image) {
  test_support::RgbaPicture drawn{image.mWidth, image.mHeight, {}};
  const std::uint32_t* bits = image.GetBits();
  // Pixels are packed with alpha in the top byte, and the picture wants red, green, blue, alpha:
  // 0xFF2060C0 becomes 20 60 C0 FF.
  for (int i = 0; i < image.mWidth * image.mHeight; ++i)
    drawn.rgba.insert(drawn.rgba.end(), {static_cast<std::uint8_t>(bits[i] >> 16), static_cast<std::uint8_t>(bits[i] >> 8),
                                         static_cast<std::uint8_t>(bits[i]), static_cast<std::uint8_t>(bits[i] >> 24)});
  const std::string path = test_support::GoldenPath("anim", name);
  // Update mode returns here without comparing; otherwise a missing golden picture counts as a
  // failure.
  if (test_support::UpdatingGolden()) return test_support::WritePng(path, drawn) ? "" : "cannot write " + path;
  const auto golden = test_support::ReadPng(path);
  if (!golden) return "no golden picture " + path;
  return test_support::FirstDifference(drawn, *golden);
}

std::shared_ptr<Kite::Image> image(int width, int height) {
  auto made = std::make_shared<Kite::Image>();
  made->mWidth = width;
  made->mHeight = height;
  return made;
}

}  // namespace anim_test
