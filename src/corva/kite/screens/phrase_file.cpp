/*
 * Converts the phrases and loops of a comic text to and from their binary file. Reading goes from
 * the version word through counted records, and each count or string length is checked against the
 * bytes left before it is used. No field carries a tag, so the readers and phrase_file_bytes have
 * to list the fields in the same order and change together.
 */
#include "corva/kite/screens/phrase_file.hpp"

#include <bit>
#include <cstdint>

#include "corva/io/IStream.hpp"
#include "corva/paths.hpp"
#include "engine/little_endian.hpp"

namespace corva::kite {

namespace {

using Phrase = TextRenderControl::ComicsPhrase;
using Loop = TextRenderControl::ComicsLoop;

// The smallest phrase and loop records: every string empty.
constexpr std::uint64_t least_phrase_bytes = 15 * 4;
// Version, start and end. A field added to a record has to be added to its least size too, or the
// count check becomes too lenient.
constexpr std::uint64_t least_loop_bytes = 3 * 4;

// A count of records of at least `least` bytes each that the rest of the
// file can hold; -1 after failing the stream.
std::int64_t read_count(io::IStream& in, std::uint64_t least, const char* what) {
  std::int32_t count = 0;
  if (!io::read_int32(in, count)) return -1;
  // The product is formed in 64 bits, where no int32 count can overflow it. With 100 bytes left, a
  // count of 1 phrase (60 bytes) passes and a count of 2 (120 bytes) is refused.
  if (count < 0 || !in.fits_remaining(static_cast<std::uint64_t>(count) * least)) {
    in.reject(std::string("Damaged phrase file: impossible ") + what + " count " + std::to_string(count));
    return -1;
  }
  return count;
}

bool read_text(io::IStream& in, std::string& text) {
  std::int32_t length = 0;
  if (!io::read_int32(in, length)) return false;
  // Checked before any byte is read, so a damaged length cannot ask for a huge string.
  if (length < 0 || !in.fits_remaining(static_cast<std::uint32_t>(length))) {
    in.reject("Damaged phrase file: impossible string length " + std::to_string(length));
    return false;
  }
  text.clear();
  return in.read_in_steps(text, static_cast<std::size_t>(length));
}

// Stops at the first failed read with the earlier values already stored; read_records then drops
// the half-filled record.
bool read_ints(io::IStream& in, std::initializer_list<int*> values) {
  for (int* value : values) {
    std::int32_t read = 0;
    if (!io::read_int32(in, read)) return false;
    *value = read;
  }
  return true;
}

// The && chain sets the file order and ends at the first failure. It takes fifteen words when the
// strings are empty: the version, three string lengths, eight integers and three floats, which is
// where least_phrase_bytes comes from. The version is read past without being compared.
bool read_phrase(io::IStream& in, Phrase& phrase) {
  std::int32_t version = 0;
  return io::read_int32(in, version) && read_text(in, phrase.id) &&
         read_ints(in, {&phrase.position.x, &phrase.position.y, &phrase.dimensions.width, &phrase.dimensions.height,
                        &phrase.align, &phrase.rect_alignment_hor, &phrase.rect_alignment_ver}) &&
         read_text(in, phrase.font) && read_text(in, phrase.colour) && read_ints(in, {&phrase.chars_per_step}) &&
         io::read_float(in, phrase.step_time) && io::read_float(in, phrase.start) && io::read_float(in, phrase.end);
}

bool read_loop(io::IStream& in, Loop& loop) {
  std::int32_t version = 0;
  return io::read_int32(in, version) && io::read_float(in, loop.start) && io::read_float(in, loop.end);
}

// Reads `count` records into `into`, each made afresh; false at the first
// that is not whole.
template <class Record, class Read>
bool read_records(io::IStream& in, std::int64_t count, std::vector<std::shared_ptr<Record>>& into, Read read) {
  for (std::int64_t i = 0; i < count; ++i) {
    auto record = std::make_shared<Record>();
    // Records read before the failure stay in the list, which is why read_phrase_file passes its
    // own local lists.
    if (!read(in, *record)) return false;
    into.push_back(std::move(record));
  }
  return true;
}

void put_int(std::string& out, std::int32_t value) { Kite::PutU32(out, static_cast<std::uint32_t>(value)); }
// Stores the bit pattern, not the rounded number: 1.0f goes out as 0x3F800000, where a plain
// conversion would write 1.
void put_float(std::string& out, float value) { Kite::PutU32(out, std::bit_cast<std::uint32_t>(value)); }

void put_text(std::string& out, const std::string& text) {
  put_int(out, static_cast<std::int32_t>(text.size()));
  out += text;
}

}  // namespace

// Cuts by length instead of joining the parts again, so the folder and its separators stay as
// written: "comics/intro.anim" has 17 characters, loses 5 and becomes "comics/intro_phrases.bin".
std::string phrase_file_path(const std::string& animation_path) {
  const std::size_t stem_end = animation_path.size() - split_path(animation_path).extension.size();
  return animation_path.substr(0, stem_end) + "_phrases.bin";
}

bool read_phrase_file(io::IStream& in, TextRenderControl::Phrases& phrases, TextRenderControl::Loops& loops) {
  std::int32_t version = 0;
  TextRenderControl::Phrases read_phrases;
  TextRenderControl::Loops read_loops;
  if (!io::read_int32(in, version)) return false;
  const std::int64_t phrase_count = read_count(in, least_phrase_bytes, "phrase");
  if (phrase_count < 0 || !read_records(in, phrase_count, read_phrases, read_phrase)) return false;
  const std::int64_t loop_count = read_count(in, least_loop_bytes, "loop");
  if (loop_count < 0 || !read_records(in, loop_count, read_loops, read_loop)) return false;
  // Nothing can fail from here on, so the caller gets both new lists or neither.
  phrases = std::move(read_phrases);
  loops = std::move(read_loops);
  return true;
}

// Every pointer in the lists is followed without a test, so none may be null. Two empty lists give
// 12 bytes: the version and two zero counts.
std::string phrase_file_bytes(const TextRenderControl::Phrases& phrases, const TextRenderControl::Loops& loops) {
  std::string out;
  put_int(out, 0);
  put_int(out, static_cast<std::int32_t>(phrases.size()));
  for (const auto& phrase : phrases) {
    put_int(out, 0);
    put_text(out, phrase->id);
    for (const int value : {phrase->position.x, phrase->position.y, phrase->dimensions.width,
                            phrase->dimensions.height, phrase->align, phrase->rect_alignment_hor,
                            phrase->rect_alignment_ver}) {
      put_int(out, value);
    }
    put_text(out, phrase->font);
    put_text(out, phrase->colour);
    put_int(out, phrase->chars_per_step);
    put_float(out, phrase->step_time);
    put_float(out, phrase->start);
    put_float(out, phrase->end);
  }
  put_int(out, static_cast<std::int32_t>(loops.size()));
  for (const auto& loop : loops) {
    put_int(out, 0);
    put_float(out, loop->start);
    put_float(out, loop->end);
  }
  return out;
}

}  // namespace corva::kite
