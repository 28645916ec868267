/*
 * Checks that sound scripts survive writing and reading in every tested combination of versions,
 * and that damaged ones are refused. An animation's sounds go through sound_script_file to bytes
 * and through read_sounds into a fresh animation, and both sides are compared as plain Sound
 * values. Other tests feed hand-built bytes to the reader, where failure means a
 * std::runtime_error. Finding the script's path from the animation's path is tested apart, on
 * strings alone.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "anim/anim_test_support.hpp"
#include "animation/animation_files.hpp"

namespace {

using anim_test::Animation;
using anim_test::Bytes;
using corva::kite::a3d::SoundScriptFormat;
using corva::kite::a3d::StreamForm;
using corva::kite::a3d::sound_script_file;
using corva::kite::a3d::sound_script_path;

// The animation holds its sounds by pointer; this flat copy lets whole lists be compared and
// printed by value.
struct Sound {
  std::string name;
  float start;
  float stop;
  bool looped;
  bool fade_in;
};

void add_sound(Animation& animation, const Sound& sound) {
  auto info = std::make_shared<Animation::SoundInfo>();
  info->name = sound.name;
  info->start_time = sound.start;
  info->stop_time = sound.stop;
  info->looped = sound.looped;
  info->fade_in = sound.fade_in;
  animation.sounds().push_back(info);
}

std::vector<Sound> sounds_of(const Animation& animation) {
  std::vector<Sound> sounds;
  for (const auto& info : animation.sounds())
    sounds.push_back({info->name, info->start_time, info->stop_time, info->looped, info->fade_in});
  return sounds;
}

// This and the output operator must stay in the namespace of Sound, since the vector comparison
// and GoogleTest find them through the argument's type. Floats are compared exactly because they
// are only stored and read back, never computed.
bool operator==(const Sound& a, const Sound& b) {
  return a.name == b.name && a.start == b.start && a.stop == b.stop && a.looped == b.looped && a.fade_in == b.fade_in;
}

std::ostream& operator<<(std::ostream& out, const Sound& sound) {
  return out << sound.name << " " << sound.start << "-" << sound.stop << (sound.looped ? " looped" : "")
             << (sound.fade_in ? " fade_in" : "");
}

struct ScriptCase {
  std::int32_t script;
  std::int32_t record;
  std::vector<Sound> expected;  // what reading gives back
};

TEST(SoundScripts, EveryVersionReadsBackWhatItHolds) {
  Animation written;
  add_sound(written, {"boom", 2.0f, 3.0f, true, false});
  add_sound(written, {"splash", 1.0f, 0.0f, false, true});
  add_sound(written, {"wave", 1.0f, 0.0f, true, true});
  written.set_sounds_looped(true);
  // Scripts up to version 1 keep only names and times, in time order (equal
  // times in file order); records before version 2 keep only the name, and
  // before version 3 no stop time.
  const ScriptCase cases[] = {
      {0, 3, {{"splash", 1, 0, false, false}, {"wave", 1, 0, false, false}, {"boom", 2, 0, false, false}}},
      {1, 3, {{"splash", 1, 0, false, false}, {"wave", 1, 0, false, false}, {"boom", 2, 0, false, false}}},
      {2, 1, {{"boom", 0, 0, false, false}, {"splash", 0, 0, false, false}, {"wave", 0, 0, false, false}}},
      {2, 2, {{"boom", 2, 0, true, false}, {"splash", 1, 0, false, true}, {"wave", 1, 0, true, true}}},
      {3, 3, sounds_of(written)},
      {7, 9, sounds_of(written)},
  };
  // In the row for script 2 and record 2, for example, boom keeps its start of 2 and its looped
  // flag, but its stop time of 3 reads back as 0. Versions above 3 read back in full, like 3
  // itself.
  for (const ScriptCase& row : cases) {
    // The stream form may change the bytes but not what is read, so both forms share one expected
    // list.
    for (const StreamForm form : {StreamForm::current, StreamForm::legacy}) {
      Animation read;
      anim_test::read_sounds(read, sound_script_file(written, SoundScriptFormat{row.script, row.record, form}));
      EXPECT_EQ(sounds_of(read), row.expected) << "script " << row.script << " record " << row.record;
      // The flag for the whole script survives in every row, even where the flags of the single
      // sounds are lost.
      EXPECT_TRUE(read.sounds_looped());
    }
  }
}

TEST(SoundScripts, TheLoopedByteMayBeMissing) {
  Animation read;
  // The fields are script version 3, one sound, record version 2, the name, start time 1, then
  // looped and fade-in. The data ends there, without the byte for the whole script, which then
  // reads as false.
  anim_test::read_sounds(read, Bytes().i32(3).i32(1).i32(2).sized("boom").f32(1).u8(1).u8(0).str());
  ASSERT_EQ(read.sounds().size(), 1u);
  EXPECT_TRUE(read.sounds()[0]->looped);  // looped comes before fade-in
  EXPECT_FALSE(read.sounds()[0]->fade_in);
  EXPECT_EQ(read.sounds()[0]->stop_time, 0.0f);
  EXPECT_FALSE(read.sounds_looped());
}

TEST(SoundScripts, CutScriptsAndImpossibleCountsFail) {
  const std::string whole = Bytes().i32(2).i32(-2).i32(2).i32(1).sized("a").i32(1).sized("b").u8(1).str();
  Animation read;
  anim_test::read_sounds(read, whole);
  EXPECT_EQ(read.sounds().size(), 2u);
  // Lengths 6 and 14 end in the middle of the second and the fourth integer, so the reader meets
  // half a field and not just a missing one.
  for (const std::size_t length : {6u, 14u, 20u}) {
    Animation cut;
    EXPECT_THROW(anim_test::read_sounds(cut, whole.substr(0, length)), std::runtime_error) << length;
  }
  Animation huge;
  // The exception type matters: simply trying to allocate for such a count could end in
  // std::bad_alloc, which is not a std::runtime_error.
  EXPECT_THROW(anim_test::read_sounds(huge, Bytes().i32(3).i32(0x7FFFFFFF).str()), std::runtime_error);
}

TEST(SoundScripts, TheScriptLiesBesideItsAnimation) {
  EXPECT_EQ(sound_script_path("data/gui/fx/spark.a3d"), "data/gui/fx/spark.snd");
  // Only the last extension is exchanged, so .v2 stays, and backslashes are kept as they are.
  EXPECT_EQ(sound_script_path("data\\fx\\spark.v2.a3d"), "data\\fx\\spark.v2.snd");
  // A bare name stays in the current folder, never at the root.
  EXPECT_EQ(sound_script_path("spark.a3d"), "spark.snd");
  EXPECT_EQ(sound_script_path("/spark.a3d"), "/spark.snd");
}

}  // namespace
