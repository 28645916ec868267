/*
 * Checks the reading and writing of animation files by round trips: a textual description becomes
 * an Animation, animation_file turns it into bytes in a chosen A3dFormat, and read_animation
 * brings it back to be compared as text, as bytes or value by value. The latest format must return
 * everything, while older record versions must settle into the defaults or computed values that
 * the tests spell out. Other tests build bytes by hand, or damage a good description or file, and
 * look for the expected piece of the failure message. The helpers between the tests hold no state,
 * so the tests can run in any order.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

#include "anim/anim_test_support.hpp"
#include "corva/io/OStream.hpp"
#include "anim/sample_descriptions.hpp"
#include "animation/Camera.hpp"
#include "animation/DiscreteInterpolator.hpp"
#include "animation/Object.hpp"
#include "animation/VisibilityController.hpp"
#include "animation/a3d_records.hpp"
#include "animation/animation_files.hpp"
#include "animation/method_controllers.hpp"

namespace {

using anim_test::Animation;
using anim_test::Bytes;
using corva::RefPtr;
using corva::kite::a3d::A3dFormat;
using corva::kite::a3d::Object;
using corva::kite::a3d::StreamForm;
using corva::kite::a3d::animation_file;

// Parses the description anew on each call, so a test may alter its animation (one sets a draw
// mode) without touching another's.
std::unique_ptr<Animation> every_part() { return std::move(anim_test::described(anim_test::every_part).animation); }

// The description is compared once before any file is made, so a fault in the text support shows
// there and not as a fault of the file code.
TEST(A3dFiles, TheLatestVersionsReadBackEveryPart) {
  const auto animation = every_part();
  EXPECT_EQ(anim_test::description_of(*animation), anim_test::every_part);
  // Only the stream form changes here. The record versions keep the defaults of A3dFormat, and
  // both forms must give the same text.
  for (const StreamForm form : {StreamForm::current, StreamForm::legacy}) {
    A3dFormat format;
    format.stream = form;
    const auto read = anim_test::read_animation(animation_file(*animation, format));
    EXPECT_EQ(anim_test::description_of(*read), anim_test::every_part)
        << (form == StreamForm::legacy ? "legacy" : "current") << " stream";
  }
}

// A format whose one record version (or stream form) differs from the latest.
A3dFormat with(std::int32_t A3dFormat::*record, std::int32_t version) {
  // The member pointer picks the one field to change. The other fields keep their defaults, so a
  // failing round trip points at a single record.
  A3dFormat format;
  format.*record = version;
  return format;
}

// Where two files first differ, or "" when they are equal.
std::string first_difference(const std::string& a, const std::string& b) {
  if (a == b) return "";
  // Stops at the first unequal byte or at the end of the shorter file. For "abc" and "abcd" it
  // reports byte 3 with sizes 3 and 4, so a file that is merely cut short is told apart by its
  // sizes.
  std::size_t at = 0;
  while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
  return "the files differ from byte " + std::to_string(at) + " (sizes " + std::to_string(a.size()) + " and " +
         std::to_string(b.size()) + ")";
}

// Every version of every record: the file written again from what was read
// is the same file. (The first reading sets the controllers' time ranges from
// their tracks, so the comparison starts from a file read once.)
TEST(A3dFiles, EveryVersionReadsBackWhatItWrote) {
  // The loops add 11 + 8 + 3 + 4 + 7 + 3 + 2 = 38 formats that differ in one record, and two mixed
  // ones follow, 40 in all. A new record version needs its loop bound raised here, or it goes
  // untested.
  std::vector<A3dFormat> formats;
  for (std::int32_t version = -1; version <= 9; ++version) formats.push_back(with(&A3dFormat::file, version));
  for (std::int32_t version = 0; version <= 7; ++version) formats.push_back(with(&A3dFormat::object, version));
  for (std::int32_t version = 0; version <= 2; ++version) formats.push_back(with(&A3dFormat::mesh, version));
  for (std::int32_t version = 0; version <= 3; ++version) formats.push_back(with(&A3dFormat::morph, version));
  for (std::int32_t version = 0; version <= 6; ++version) formats.push_back(with(&A3dFormat::material, version));
  for (std::int32_t version = 0; version <= 2; ++version) formats.push_back(with(&A3dFormat::map, version));
  for (std::int32_t version = 0; version <= 1; ++version) formats.push_back(with(&A3dFormat::frame, version));
  // The two mixed formats set several old versions at once, which the loops above never do, and
  // this one adds the legacy stream as well.
  formats.push_back(A3dFormat{0, 0, 0, 0, 0, 0, 0, StreamForm::legacy});
  formats.push_back(A3dFormat{2, 3, 1, 1, 2, 1, 0, StreamForm::current});
  const auto animation = every_part();
  for (const A3dFormat& format : formats) {
    SCOPED_TRACE(testing::Message() << "file " << format.file << " object " << format.object << " mesh "
                                    << format.mesh << " morph " << format.morph << " material " << format.material
                                    << " map " << format.map << " frame " << format.frame);
    std::unique_ptr<Animation> read;
    ASSERT_NO_THROW(read = anim_test::read_animation(animation_file(*animation, format)));
    // The file is written in the format it was read in. What that format cannot hold was already
    // dropped by the first pass, so from here on nothing more may be lost.
    const std::string written = animation_file(*read, format);
    ASSERT_NO_THROW(read = anim_test::read_animation(written));
    EXPECT_EQ(first_difference(animation_file(*read, format), written), "");
  }
}

// A version-0 file in a legacy stream, by hand: one object of version 0 with
// a mesh of version 0 (int32 indices, counted with -2 first), an empty morph
// and a version-0 material whose texture name has length -1.
std::string version_zero_file() {
  Bytes file;
  // The file version, the number of objects and the version of the one object. The bytes begin
  // without a stream header.
  file.i32(0).i32(1).i32(0);
  // The mesh record: its version, the -2 marker, three indices (0, 1, 2), then the count of three
  // vertices.
  file.i32(0).i32(-2).i32(3).i32(0).i32(1).i32(2).i32(3);
  // The vertices stand at (-2, 0, 0), (6, 0, 0) and (0, 4, 0). Their box runs from -2 to 6 and
  // from 0 to 4, so its middle is (2, 2, 0), the centre the test below expects.
  for (const float x : {-2.0f, 6.0f, 0.0f}) file.i32(0).f32(x).f32(x == 0 ? 4.0f : 0.0f).f32(0).f32(0).f32(0).i32(-1);
  file.i32(0);
  file.i32(0).i32(-1).f32(1).i32(0);
  // The transformation: controller record, tag, three null tracks, values.
  file.u16(0xFF02).u8(1).u8(0).i32(0).i32(1).f32(0).f32(1).f32(0).f32(1).i32(0xFFFFFF02);
  // Each of the three tracks is a pair of zeros, which is how this file says that there is no
  // track.
  for (int track = 0; track < 3; ++track) file.i32(0).i32(0);
  // Ten values for the resting state: a position of zeros, the rotation 0 0 0 1 and a scale of
  // ones.
  for (const float value : {0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 1.f, 1.f, 1.f, 1.f}) file.f32(value);
  // A 4 by 4 identity matrix: elements 0, 5, 10 and 15, the multiples of 5, lie on the diagonal.
  for (int element = 0; element < 16; ++element) file.f32(element % 5 == 0 ? 1.0f : 0.0f);
  return file.str();
}

// The expected values fall into two kinds: those computed from the file, such as the mesh centre,
// and fixed defaults for what a version-0 file has no place for, such as cameras, fog and the
// reserved values.
TEST(A3dFiles, AVersionZeroFileTakesTheDefaultsOfWhatItLacks) {
  const auto animation = anim_test::read_animation(version_zero_file());
  ASSERT_EQ(animation->objects().size(), 1u);
  const Object& object = *animation->objects().front();
  EXPECT_EQ(object.render_mode, Object::static_mesh);
  EXPECT_EQ(object.visibility, 1.0f);
  EXPECT_EQ(object.mesh.indices.size(), 3u);
  EXPECT_EQ(object.mesh.center, corva::math::Vector3<float>(2, 2, 0));  // the box middle
  // The stored length of -1 stands for no name and must come back as an empty string, not as a
  // failure.
  EXPECT_EQ(object.material.map.texture_name, "");
  EXPECT_EQ(object.material.diffuse_color, Kite::Color(255, 255, 255, 255));
  EXPECT_TRUE(object.material.two_sided);
  EXPECT_TRUE(animation->cameras().empty());
  EXPECT_FALSE(animation->camera_track());
  EXPECT_FALSE(animation->fog().enabled);
  EXPECT_FALSE(animation->hardware_transform());
  EXPECT_EQ(animation->reserved_value(0), -1);
  EXPECT_EQ(animation->reserved_value(1), -1);
}

// The stated centres of 9 9 9 lie far from the box middles, so a reader that took them over would
// be noticed. The first frame spans -2 to 6 in x and 0 to 2 in y, giving (2, 1, 0); the single
// vertex of the second gives (0, 0, 0).
const char* const two_frame_morph = R"(animation {
  object {
    render_mode 3
    morph {
      frame {
        vertex -2 0 0 0 0 0
        vertex 6 2 0 0 0 0
      }
      frame {
        vertex 0 0 0 0 0 0
      }
      frame_keys {
        key 0 0
      }
      center 9 9 9
      center 9 9 9
    }
  }
}
)";

// Each block writes with one old record version and checks the value the reader has to supply by
// itself. The animations are only read here, so they can be written several times.
TEST(A3dFiles, OlderRecordsComputeOrDefaultWhatTheyLack) {
  // A morph of version 1 takes the box middle of each frame as its centre.
  auto morph = anim_test::described(two_frame_morph);
  auto read = anim_test::read_animation(animation_file(*morph.animation, with(&A3dFormat::morph, 1)));
  EXPECT_EQ(read->objects()[0]->morph.centers,
            (std::vector<corva::math::Vector3<float>>{{2, 1, 0}, {0, 0, 0}}));

  // An object before version 5 draws what it has.
  const auto box = every_part();
  // The render mode has to be worked out from the content: the first object comes back as a static
  // mesh, the second as a morph.
  read = anim_test::read_animation(animation_file(*box, with(&A3dFormat::object, 4)));
  EXPECT_EQ(read->objects()[0]->render_mode, Object::static_mesh);
  EXPECT_EQ(read->objects()[1]->render_mode, Object::morph_mesh);
  read = anim_test::read_animation(animation_file(*morph.animation, with(&A3dFormat::object, 4)));
  // This description asks for render mode 3 and has frames, but neither a mesh nor indices, and
  // the result is an object that draws nothing.
  EXPECT_EQ(read->objects()[0]->render_mode, Object::nothing);

  // A file of version 2 keeps one camera, switched on at time 0.
  read = anim_test::read_animation(animation_file(*box, with(&A3dFormat::file, 2)));
  ASSERT_EQ(read->cameras().size(), 1u);
  EXPECT_EQ(read->cameras().begin()->first, "camera_1");
  ASSERT_TRUE(read->camera_track());
  // The full description switches cameras twice, to camera_1 at 0 and to wide at 2.5. One key must
  // remain, so the track's first and last times are both 0.
  ASSERT_EQ(read->camera_track()->key_count(), 1u);
  EXPECT_EQ(read->camera_track()->key_at(0).value, "camera_1");
  EXPECT_EQ(read->camera_track()->first_time(), 0.0f);
  EXPECT_EQ(read->camera_track()->last_time(), 0.0f);
}

// Versions 3 and 4 of the material record are compared on the same animation, since the treatment
// of draw mode and diffuse colour changes between them.
TEST(A3dFiles, OldMaterialsCheckTheirDrawModeAndMoveTextureControllersToTheMap) {
  auto animation = every_part();
  // At version 3 the 7 is replaced by 0 on reading; at version 4 it comes back as it was written.
  animation->objects()[0]->material.draw_mode = 7;
  auto read = anim_test::read_animation(animation_file(*animation, with(&A3dFormat::material, 3)));
  const auto& material = read->objects()[0]->material;
  EXPECT_EQ(material.draw_mode, 0);
  EXPECT_EQ(material.diffuse_color, Kite::Color(255, 255, 255, 255));
  EXPECT_TRUE(material.two_sided);
  // The material keeps two controllers and the third is found on its map, so none is lost by the
  // move.
  EXPECT_EQ(material.controllers().size(), 2u);
  EXPECT_EQ(material.map.controllers().size(), 1u);
  read = anim_test::read_animation(animation_file(*animation, with(&A3dFormat::material, 4)));
  EXPECT_EQ(read->objects()[0]->material.draw_mode, 7);
  EXPECT_EQ(read->objects()[0]->material.diffuse_color, Kite::Color(200, 100, 50, 255));
}

// A round trip would not notice two fields swapped in both reader and writer. This test therefore
// looks at the bytes themselves.
TEST(A3dFiles, MapRecordsStoreWrapUFirstAndFramesSizeBeforeOffset) {
  corva::kite::a3d::Map map;
  map.wrap_u = false;
  map.frames.resize(1);
  // 7 and 9 differ from each other and from the zeros around them, so the search below fails if
  // size and offset change places.
  map.frames[0].source_size[0] = 7;
  map.frames[0].offset[0] = 9;
  const std::string body = [&] {
    // The buffer is declared before the stream that writes to it, so it outlives that stream.
    std::stringbuf buffer(std::ios_base::out | std::ios_base::binary);
    corva::io::OStream out(&buffer);
    corva::kite::a3d::write_map(out, map, A3dFormat{});
    return buffer.str();
  }();
  const std::string frame = Bytes().i32(1).sized("").f32(0).f32(0).f32(0).f32(0).i32(7).i32(0).i32(9).i32(0).str();
  EXPECT_NE(body.find(frame), std::string::npos);
  // wrap_u was set to false and wrap_v left at its default, so the bytes 0 then 1 show that u
  // comes first.
  EXPECT_NE(body.find(Bytes().u8(0).u8(1).str() + Bytes().i32(0).str()), std::string::npos);
}

// Two objects share one visibility controller, while their alpha controllers are separate but
// share one track. Reading must rebuild both kinds of sharing by pointer, not merely by equal
// values.
TEST(A3dFiles, SharedControllersAndTracksStayShared) {
  Animation animation;
  RefPtr<corva::g::Controller> visibility(new corva::kite::a3d::VisibilityController());
  RefPtr<corva::kite::a3d::MaterialAlphaController::Track> track(new corva::kite::a3d::MaterialAlphaController::Track());
  track->add_key({1.0f, 0.0f});
  for (int index = 0; index < 2; ++index) {
    auto object = std::make_shared<Object>();
    object->add_controller(visibility);
    auto* alpha = new corva::kite::a3d::MaterialAlphaController();
    alpha->set_track(track);
    object->material.add_controller(RefPtr<corva::g::Controller>(alpha));
    animation.objects().push_back(object);
  }
  // Sharing has to survive in both object versions, which is why the same animation is written
  // twice.
  for (const std::int32_t object_version : {5, 6}) {
    const auto read = anim_test::read_animation(animation_file(animation, with(&A3dFormat::object, object_version)));
    const auto& first = *read->objects()[0];
    const auto& second = *read->objects()[1];
    EXPECT_EQ(first.controllers()[0].get(), second.controllers()[0].get()) << object_version;
    // The cast is unchecked. It holds because the loop above gave each material exactly one
    // controller, of this type.
    const auto* alpha = static_cast<const corva::kite::a3d::MaterialAlphaController*>(first.material.controllers()[0].get());
    const auto* other = static_cast<const corva::kite::a3d::MaterialAlphaController*>(second.material.controllers()[0].get());
    EXPECT_NE(alpha, other);
    EXPECT_EQ(alpha->track().get(), other->track().get());
  }
}

TEST(A3dFiles, AnEmptyFileIsAnEmptyAnimation) {
  // The second input is a stream header with nothing after it: 17 characters of name and 4 further
  // bytes. The explicit length of 21 is needed because a plain C string would end at the first
  // zero byte.
  for (const std::string& bytes : {std::string(), std::string("corva::io::Stream\x02\0\0\0", 21)}) {
    const auto animation = anim_test::read_animation(bytes);
    EXPECT_TRUE(animation->objects().empty());
    EXPECT_EQ(animation->play_time(), 0.0f);
  }
}

// The message of the failure that reading the file raises, or "" when it reads.
std::string failure_of(const std::string& bytes) {
  // Only runtime errors count as a failure to read. The logic errors that the description helpers
  // throw are not caught here, so they cannot pass for a damaged file.
  try {
    anim_test::read_animation(bytes);
  } catch (const std::runtime_error& failure) {
    return failure.what();
  }
  return "";
}

// Inserts after the first occurrence only. A missing anchor throws, because the text would
// otherwise stay undamaged and the test would check nothing.
std::string with_part(const std::string& text, const std::string& after, const std::string& inserted) {
  std::string changed = text;
  const std::size_t at = changed.find(after);
  if (at == std::string::npos) throw std::logic_error("no \"" + after + "\" in the description");
  return changed.insert(at + after.size(), inserted);
}

// Changes the first occurrence only, so the old part must carry enough neighbouring lines to pick
// out the intended place in the description.
std::string replaced(const std::string& text, const std::string& old_part, const std::string& new_part) {
  std::string changed = text;
  const std::size_t at = changed.find(old_part);
  if (at == std::string::npos) throw std::logic_error("no \"" + old_part + "\" in the description");
  return changed.replace(at, old_part.size(), new_part);
}

TEST(A3dFiles, DamagedIndicesCountsAndTracksFailTheFile) {
  const std::string every = anim_test::every_part;
  // Each pair holds a damaged description and the words its failure must contain. Limits are
  // tested just past their end: index 4 where 4 vertices allow 0 to 3. A texture animation is
  // judged by its last frame, its count less one, so 3 frames reach frame 2 of a map with 2, and 0
  // frames give -1.
  const std::pair<std::string, std::string> damages[] = {
      {replaced(every, "indices 0 1 2 2 1 3", "indices 0 1 2 2 1 4"), "mesh: index 4 of 4 vertices"},
      {replaced(every, "        key 1 1\n      }\n      indices", "        key 1 2\n      }\n      indices"),
       "morph: frame key 2 of 2 frames"},
      {replaced(every, "      center 1 1 2\n", ""), "morph: frame key 1 of 1 frames with centres"},
      {replaced(every, "        vertex 0 4 2 0 1 0xFFFFFFFF\n", ""), "morph: frame 1: index 2 of 2 vertices"},
      {replaced(every, "frames 2\n            duration", "frames 3\n            duration"),
       "second map: controller 0: its texture animation shows frame 2 of a map with 2 frames"},
      {replaced(every, "frames 3\n            start 0", "frames 0\n            start 0"),
       "map: controller 0: its texture animation shows frame -1"},
      {replaced(every, "          sequence {\n            frames 2\n            duration 0.25\n            start 0.5\n          }\n", ""),
       "controller 0: it has no texture animation"},
      {replaced(every, "      rotation_track {\n        key 0 0 0 0 1\n      }", "      rotation_track"),
       "transformation: its rotation track has no keys"},
      {replaced(every, "      track {\n        key 0 1\n        key 4 0.5\n      }", "      track"),
       "camera \"camera_1\": controller 0: its value track has no keys"},
      {replaced(every, "      track {\n        key 0 1\n      }\n    }\n  }\n  object", "      track\n    }\n  }\n  object"),
       "controllers: controller 1: its visibility track has no keys"},
      {replaced(every, "    position_track {\n      key 0 0 5 0\n      key 3 0 5 6\n    }", "    position_track"),
       "transformation \"attach\": its position track has no keys"},
      {replaced(every, "  camera_track {\n    key 0 camera_1\n    key 2.5 wide\n  }", "  camera_track"),
       "camera track: it has no keys"},
      {with_part(every, "    color 0xFF336699\n", "    controller material_alpha\n"),
       "fog: controller 0: it cannot drive a part of this kind"},
      {with_part(every, "        texture sand.png\n        wrap false true\n", "        controller visibility\n"),
       "map: controller 0: it cannot drive a part of this kind"},
  };
  for (const auto& [description, problem] : damages) {
    const std::string message = failure_of(anim_test::file_of(description));
    // Both the common prefix and the exact part at fault must appear, so a file that fails for
    // some other reason does not pass.
    EXPECT_NE(message.find("Cannot read animation: "), std::string::npos) << message;
    EXPECT_NE(message.find(problem), std::string::npos) << message;
  }
}

TEST(A3dFiles, CutFilesAndImpossibleCountsFailTheFile) {
  const std::string file = animation_file(*every_part());
  // Cuts at 1, 98, 195 and so on, which samples the file without reading it once per byte. It
  // starts at 1 because a file of length 0 is valid and reads as an empty animation.
  for (std::size_t length = 1; length < file.size(); length += 97)
    EXPECT_NE(failure_of(file.substr(0, length)).find("Cannot read animation: "), std::string::npos) << length;
  // After the file version 7 comes an object count that no file could hold. It has to be refused
  // as a count, as does the negative one below.
  EXPECT_NE(failure_of(Bytes().i32(7).i32(0x7FFFFFFF).str()).find("Invalid container count"), std::string::npos);
  EXPECT_NE(failure_of(Bytes().i32(7).i32(-5).str()).find("Invalid container count"), std::string::npos);
}

// A sized stream skips an object of an unknown class (here the fog's last
// controller, whose body names no class of its own) and reads it as null; a
// legacy stream cannot skip it.
TEST(A3dFiles, UnknownClassesAreSkippedInSizedStreamsAndFailLegacyOnes) {
  // The text must match the class name in the file character for character, spaces included, since
  // it is searched for and replaced there.
  const std::string name =
      "class corva::g::MethodLinearController<class corva::kite::a3d::Fog,float,{public: void __thiscall "
      "corva::kite::a3d::Fog::set_density(float),0}>";
  const auto animation = every_part();
  const auto read = anim_test::read_animation(anim_test::renamed(animation_file(*animation), name, "class nowhere::Thing"));
  // The fog still has two controllers: the unknown one leaves a null in its place, so code that
  // walks this list must expect null entries.
  ASSERT_EQ(read->fog().controllers().size(), 2u);
  EXPECT_EQ(read->fog().controllers()[1].get(), nullptr);
  A3dFormat legacy;
  legacy.stream = StreamForm::legacy;
  // Any failure will do here, because without a size the reader goes astray in the unknown body
  // and the message depends on what it meets there.
  EXPECT_NE(failure_of(anim_test::renamed(animation_file(*animation, legacy), name, "class nowhere::Thing")), "");
}

}  // namespace
