#pragma once

#include <cstdint>

namespace corva::kite::a3d {

// How an animation file is framed: a current object stream begins with the
// stream header and sizes its objects; a legacy stream has neither and names
// classes in the older tag form. Readers take both.
enum class StreamForm { current, legacy };

// The record versions of an ".a3d" file and its stream form. Every record
// carries its own version; a reader takes a version above the highest as the
// highest and one below 0 as 0. Writers choose them to make files of every
// exporter generation.
struct A3dFormat {
  static constexpr std::int32_t latest_file = 7;
  static constexpr std::int32_t latest_object = 6;
  static constexpr std::int32_t latest_mesh = 2;
  static constexpr std::int32_t latest_morph = 3;
  static constexpr std::int32_t latest_material = 6;
  static constexpr std::int32_t latest_map = 2;
  static constexpr std::int32_t latest_frame = 1;

  std::int32_t file = latest_file;
  std::int32_t object = latest_object;
  std::int32_t mesh = latest_mesh;
  std::int32_t morph = latest_morph;
  std::int32_t material = latest_material;
  std::int32_t map = latest_map;
  std::int32_t frame = latest_frame;
  StreamForm stream = StreamForm::current;

  bool operator==(const A3dFormat& other) const = default;
};

// The versions of a ".snd" sound script (the script's and its sound
// records') and its stream form.
struct SoundScriptFormat {
  static constexpr std::int32_t latest_script = 3;
  static constexpr std::int32_t latest_record = 3;

  std::int32_t script = latest_script;
  std::int32_t record = latest_record;
  StreamForm stream = StreamForm::current;

  bool operator==(const SoundScriptFormat& other) const = default;
};

}  // namespace corva::kite::a3d
