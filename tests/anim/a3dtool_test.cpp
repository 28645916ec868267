/*
 * Checks that a description written out as animation and sound files dumps back to the identical
 * text, and that bad input is refused with a useful message. The file tests each work in their own
 * temporary folder, while the others parse, build and print in memory through the shared helpers.
 * Failures are compared as text, so wording and line numbers count.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "a3dtool/A3dTool.hpp"
#include "anim/anim_test_support.hpp"
#include "anim/sample_descriptions.hpp"
#include "animation/Object.hpp"
#include "support/TempFolder.hpp"

namespace {

using test_support::TempFolder;

// The message of the failure that f raises, or "" when it raises none.
template <class F>
std::string failure_of(F f) {
  // Only std::runtime_error becomes text; an exception of another kind passes through and fails
  // the calling test.
  try {
    f();
  } catch (const std::runtime_error& failure) {
    return failure.what();
  }
  return "";
}

TEST(A3dTool, WritesBothFilesAndDumpsThemBack) {
  const TempFolder folder;
  const std::string with_sounds = [] {
    std::string text = anim_test::every_part;
    // The sound script goes in before the last closing brace, so it lands inside the animation
    // block and not after it.
    return text.insert(text.rfind("}"), anim_test::every_sound);
  }();
  a3dtool::write_files(with_sounds, folder.file("every.a3d"));
  EXPECT_FALSE(test_support::read_file(folder.file("every.snd")).empty());
  EXPECT_EQ(a3dtool::dump_files(folder.file("every.a3d")), with_sounds);
  // Without a sound script no ".snd" file is written.
  a3dtool::write_files(anim_test::every_part, folder.file("quiet.a3d"));
  EXPECT_EQ(test_support::read_file(folder.file("quiet.snd")), "");
  EXPECT_EQ(a3dtool::dump_files(folder.file("quiet.a3d")), anim_test::every_part);
}

TEST(A3dTool, DumpingAFileThatDoesNotReadSaysWhy) {
  const TempFolder folder;
  EXPECT_NE(failure_of([&] { a3dtool::dump_files(folder.file("none.a3d")); }).find("Cannot open"), std::string::npos);
  // The cut file opens but ends too early, so its message must differ from that of a missing file.
  test_support::write_file(folder.file("cut.a3d"), anim_test::file_of(anim_test::every_part).substr(0, 300));
  EXPECT_NE(failure_of([&] { a3dtool::dump_files(folder.file("cut.a3d")); }).find("Cannot read animation"),
            std::string::npos);
}

TEST(A3dTool, DescriptionsThatAreNoneFailWithTheirLine) {
  const std::pair<const char*, const char*> damaged[] = {
      {"animation {\n  object {\n", "line 2: the block of \"object\" is not closed"},
      {"animation {\n}\n}\n", "line 3: \"}\" closes no block"},
      {"animation {\n  object {\n    material {\n      colour 1 2 3\n    }\n  }\n}\n", "line 4: \"colour\" has no place in \"material\""},
      {"animation {\n  object {\n    visibility half\n  }\n}\n", "line 3: \"half\" is not a number"},
      {"animation {\n  object {\n    name \"open\n  }\n}\n", "line 3: a string is not closed"},
      {"animation {\n  object {\n    controller sparkle\n  }\n}\n", "line 3: \"sparkle\" names no controller"},
      {"animation {\n  object {\n    mesh {\n      indices 1 70000\n    }\n  }\n}\n", "line 4: an index lies from 0 to 65535"},
      {"scene {\n}\n", "line 1: a description begins with \"animation\""},
  };
  for (const auto& [text, message] : damaged) {
    // Before C++20 a lambda cannot capture a structured binding, so the text is copied to an
    // ordinary variable.
    const char* description = text;
    EXPECT_EQ(failure_of([&] { anim_test::described(description); }), message) << text;
  }
}

TEST(A3dTool, AnyNameSurvivesItsDescription) {
  const std::string names[] = {"plain", "two words", "quote \" and \\", "\xC1\xE5\xF0\xE5\xE3", "", "{", "#x"};
  for (const std::string& name : names) {
    anim_test::Animation animation;
    animation.objects().push_back(std::make_shared<corva::kite::a3d::Object>());
    animation.objects()[0]->name = name;
    animation.objects()[0]->material.map.texture_name = name;
    const auto read = anim_test::described(anim_test::description_of(animation)).animation;
    EXPECT_EQ(read->objects()[0]->name, name);
    EXPECT_EQ(read->objects()[0]->material.map.texture_name, name);
  }
}

}  // namespace
