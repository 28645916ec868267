/*
 * Checks how an animation built from a text description is evaluated at a given time and turned
 * into chunks of placed vertices. The descriptions are put together from string pieces and read
 * through one helper that also supplies images, since objects without an image give no chunks and
 * no extent. Setting a time runs the controllers, after which chunks, bounding boxes and named
 * positions are taken from the result. A repeated time is not evaluated again, so a test that
 * changes an object by hand has to invalidate the animation before asking for the same time.
 */
#include <gtest/gtest.h>

#include "anim/anim_test_support.hpp"
#include "animation/Camera.hpp"
#include "animation/Object.hpp"
#include "animation/SoundLayer.hpp"

namespace {

using anim_test::Animation;
using anim_test::animation_of;
using corva::RefPtr;
using corva::kite::a3d::Object;
using corva::math::Matrix4;
using corva::math::Point2;
using Rectangle = corva::math::Rectangle2<float>;

// The animation of a description as a file gives it, each first map with an
// image of 8 by 4 pixels.
std::unique_ptr<Animation> loaded(const std::string& description) {
  auto animation = anim_test::read_animation(anim_test::file_of(description));
  for (const auto& object : animation->objects()) {
    auto& map = object->material.map;
    // A map with frames needs one image per frame, as its frames are drawn from a list; a map
    // without them takes a single image.
    if (map.frames.empty())
      map.set_image(anim_test::image(8, 4));
    else
      map.set_images(std::vector<corva::kite::a3d::Map::Image>(map.frames.size(), anim_test::image(8, 4)), "");
  }
  return animation;
}

// One textured triangle with corners at (0, 0), (10, 0) and (10, 20), and
// whatever the object needs besides.
std::string triangle(const std::string& name, const std::string& more = "", const std::string& vertex_colour = "0") {
  // The extra text goes in ahead of the mesh, so it must be whole lines ending in a newline. A
  // vertex is written as x y z, then u v, then the colour.
  return "  object {\n    name " + name + "\n    render_mode 0\n" + more +
         "    mesh {\n"
         "      vertex 0 0 0 0 0 " + vertex_colour + "\n"
         "      vertex 10 0 0 1 0 " + vertex_colour + "\n"
         "      vertex 10 20 0 1 1 " + vertex_colour + "\n"
         "      indices 0 1 2\n"
         "    }\n"
         "    material {\n      alpha 1\n      map {\n        texture a.png\n      }\n    }\n"
         "  }\n";
}


TEST(AnimationTime, OneTimeIsEvaluatedOnceUntilInvalidated) {
  auto animation = loaded(animation_of(triangle("a")));
  // The list's reference owns the clock from the next line on; the bare pointer is kept to read
  // the count and is valid while the animation lives.
  auto* clock = new anim_test::Clock();
  animation->objects()[0]->add_controller(RefPtr<corva::g::Controller>(clock));
  animation->set_time(1.0f);
  animation->set_time(1.0f);
  EXPECT_EQ(clock->updates, 1);
  animation->invalidate();
  animation->set_time(1.0f);
  EXPECT_EQ(clock->updates, 2);
}

TEST(AnimationTime, AnInvisibleObjectKeepsItsLastPlacement) {
  // The position runs from 0 to 10 over 2 seconds, and the object is visible from 0 and hidden
  // from 1.
  const std::string moving =
      "    transformation {\n      position_track {\n        key 0 0 0 0\n        key 2 10 0 0\n      }\n    }\n"
      "    controller discrete_visibility {\n      mode 0\n      track {\n        key 0 1\n        key 1 0\n      }\n    }\n";
  auto animation = loaded(animation_of(triangle("a", moving)));
  const Object& object = *animation->objects()[0];
  animation->set_time(0.5f);
  EXPECT_FLOAT_EQ(object.transformation.matrix().at(3, 0), 2.5f);
  animation->set_time(1.5f);
  EXPECT_EQ(object.visibility, 0.0f);
  // A visible object would be at 7.5 by now. Hidden, it is not placed again and keeps the 2.5 from
  // time 0.5.
  EXPECT_FLOAT_EQ(object.transformation.matrix().at(3, 0), 2.5f);
  EXPECT_TRUE(animation->get_render_chunks(1.5f).empty());
}

TEST(AnimationTime, ThePlayTimeIsTheLatestEnd) {
  EXPECT_EQ(Animation().play_time(), 0.0f);
  // Ranges whose start and end are equal do not count.
  const std::string still = "    transformation {\n      position_track {\n        key 1 0 0 0\n      }\n    }\n";
  // The single key at 1 makes a range from 1 to 1, so the play time stays 0 and not 1.
  EXPECT_EQ(loaded(animation_of(triangle("a", still)))->play_time(), 0.0f);
  const std::string moving =
      "    transformation {\n      position_track {\n        key 0.5 0 0 0\n        key 2 10 0 0\n      }\n    }\n";
  // The end of the range counts, not its length of 1.5.
  EXPECT_EQ(loaded(animation_of(triangle("a", moving)))->play_time(), 2.0f);
  // The camera track counts, and the camera its last key names.
  const std::string cameras =
      "  camera near {\n    transformation {\n      position_track {\n        key 0 0 0 0\n        key 7 0 1 0\n"
      "      }\n    }\n  }\n  camera_track {\n    key 0 far\n    key 3 near\n  }\n";
  // The camera track itself ends at 3, but the camera near moves until 7. The first key names a
  // camera that does not exist, which does no harm here.
  EXPECT_EQ(loaded(animation_of(triangle("a") + cameras))->play_time(), 7.0f);
}

TEST(AnimationTime, ACameraTrackNamingNoCameraLeavesNoCamera) {
  auto animation = loaded(animation_of(triangle("a") +
                                       "  camera main {\n    viewport 0 0 100 100\n    fov 1\n    near 1\n    far 100\n"
                                       "  }\n  camera_track {\n    key 0 main\n    key 1 missing\n  }\n"));
  animation->set_time(0.5f);
  EXPECT_NE(animation->camera(), nullptr);
  // The key at 1 is in force now. Its unknown name clears the camera instead of leaving the one
  // from the key before.
  animation->set_time(1.5f);
  EXPECT_EQ(animation->camera(), nullptr);
}

const std::string attachment =
    "  transformation attach {\n    pivot 1 0 0 0 0 1 0 0 0 0 1 0 0 0 1 1\n    position_track {\n"
    "      key 0 2 5 0\n      key 2 4 5 0\n    }\n  }\n";

TEST(AnimationTime, NamedTransformationsGivePositionsAndMatrices) {
  auto animation = loaded(animation_of(triangle("a") + attachment));
  EXPECT_EQ(animation->object_position("nowhere", 1.0f), (Point2<float>(0, 0)));
  // Halfway between the keys x is 3; y is 5 in the file and comes out negated.
  EXPECT_EQ(animation->object_position("attach", 1.0f), (Point2<float>(3, -5)));
  EXPECT_EQ(animation->named_controller_matrix("nowhere", 1.0f), Matrix4::identity());
  // pivot × evaluated, y flipped: the origin goes to (3, -5, 1); the pivot's
  // own z shift counts once, from the pivot, after its inverse in the
  // evaluation.
  const Matrix4 placed = animation->named_controller_matrix("attach", 1.0f);
  EXPECT_EQ(placed.transform_point({0, 0, 0}), (corva::math::Vector3<float>(3, -5, 0)));
}

TEST(AnimationTime, ObjectsAreFoundByTheirExactName) {
  auto animation = loaded(animation_of(triangle("crab") + triangle("Crab") + triangle("crab")));
  // Starts with one entry to show that find_objects appends and leaves clearing to the caller. The
  // entry is "Crab", which a search ignoring case would add a second time.
  Animation::Objects found{animation->objects()[1]};
  animation->find_objects("crab", found);
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(found[1], animation->objects()[0]);
  EXPECT_EQ(found[2], animation->objects()[2]);
  animation->find_objects("gull", found);
  EXPECT_EQ(found.size(), 3u);
}

TEST(AnimationExtent, VerticesLandFlippedAndHalfAPixelUpAndLeft) {
  auto animation = loaded(animation_of(triangle("a")));
  const auto& chunks = animation->get_render_chunks(0.0f);
  ASSERT_EQ(chunks.size(), 1u);
  EXPECT_FLOAT_EQ(chunks[0]->vertices[2].x, 9.5f);
  EXPECT_FLOAT_EQ(chunks[0]->vertices[2].y, -20.5f);
  // The y flip puts the highest corner of the file at the top, -20.5, so the box is in order with
  // top less than bottom.
  EXPECT_EQ(animation->dimensions(0.0f), (Rectangle(-0.5f, -20.5f, 9.5f, -0.5f)));
  // Nothing visible and textured: no extent.
  animation->objects()[0]->material.map.set_image(nullptr);
  // Time 0 was already evaluated above, so without this the change of the image would go
  // unnoticed.
  animation->invalidate();
  EXPECT_EQ(animation->dimensions(0.0f), (Rectangle(0, 0, 0, 0)));
}

TEST(AnimationExtent, ChunksGoDeepestFirstWithTheirObjectsAlpha) {
  const std::string near = "    visibility 0.5\n    transformation {\n      position 0 0 1\n    }\n";
  const std::string far = "    transformation {\n      position 0 0 5\n    }\n";
  auto animation = loaded(animation_of(triangle("near", near) + triangle("far", far)));
  const auto& chunks = animation->get_render_chunks(0.0f);
  ASSERT_EQ(chunks.size(), 2u);
  // The far object is second in the file but comes first here: drawing in this order lets nearer
  // chunks cover deeper ones.
  EXPECT_EQ(chunks[0]->material, &animation->objects()[1]->material);
  EXPECT_EQ(chunks[0]->depth, 5.0f);
  // The material's alpha is 1, so the 0.5 is the object's visibility.
  EXPECT_EQ(chunks[1]->alpha, 0.5f);
}

TEST(AnimationExtent, AnObjectBehindTheCameraIsLeftOut) {
  const std::string camera =
      "  camera main {\n    viewport 0 0 100 100\n    fov 1\n    near 1\n    far 100\n  }\n"
      "  camera_track {\n    key 0 main\n  }\n";
  // With this camera y 10 lies behind it and y -30 ahead, between the near distance 1 and the far
  // distance 100.
  const std::string behind = triangle("behind", "    transformation {\n      position 0 10 0\n    }\n");
  const std::string ahead = triangle("ahead", "    transformation {\n      position 0 -30 0\n    }\n");
  // The next object's chunk takes the place of one left out ...
  auto animation = loaded(animation_of(behind + ahead + camera));
  ASSERT_EQ(animation->get_render_chunks(0.0f).size(), 1u);
  EXPECT_EQ(animation->get_render_chunks(0.0f)[0]->material, &animation->objects()[1]->material);
  // ... so that only the last entry can stay empty.
  animation = loaded(animation_of(ahead + behind + camera));
  const auto& chunks = animation->get_render_chunks(0.0f);
  ASSERT_EQ(chunks.size(), 2u);
  EXPECT_EQ(chunks[0]->material, &animation->objects()[0]->material);
  // Whoever walks the chunks must accept an entry without vertices: the slot was taken for the
  // object behind, and no later object came to fill it.
  EXPECT_TRUE(chunks[1]->vertices.empty());
}

// A morph of one triangle from its first frame at time 0 to its second at 2.
const char* const blending_morph = R"(animation {
  object {
    render_mode 1
    morph {
      frame {
        vertex 0 0 0 0 0 0x00FF0000
        vertex 2 0 0 1 0 0xFF00FF00
        vertex 0 2 0 0 1 0x80808080
      }
      frame {
        vertex 2 2 0 1 1 0xFF00FF00
        vertex 4 0 0 1 0 0x00FF0000
        vertex 0 4 0 0 1 0x80808080
      }
      frame_keys {
        key 0 0
        key 2 1
      }
      indices 0 1 2
      center 0 0 0
      center 0 0 0
      controller morph_time {
        track {
          key 0 0
          key 2 2
        }
      }
    }
    material {
      alpha 1
      map {
        texture a.png
      }
    }
  }
}
)";

TEST(AnimationExtent, MorphColoursBlendChannelByChannel) {
  auto animation = loaded(blending_morph);
  const auto& vertices = animation->get_render_chunks(1.0f)[0]->vertices;
  // Time 1 is halfway, so alpha, red and green each go half of the way between 0 and 255, cut to
  // 0x7F, and blue stays 0. Averaging the packed numbers as a whole would carry between channels
  // and give 0x7FFFFF80.
  EXPECT_EQ(vertices[0].color, 0x7F7F7F00u);
  EXPECT_EQ(vertices[1].color, 0x7F7F7F00u);
  EXPECT_EQ(vertices[2].color, 0x80808080u);  // equal colours stay at every ratio
  // The x of the frames is 0 and 2, halfway 1, less the half pixel that placed vertices are
  // shifted by.
  EXPECT_FLOAT_EQ(vertices[0].x, 1.0f - 0.5f);
  EXPECT_FLOAT_EQ(vertices[0].u, 0.5f);
}

TEST(AnimationExtent, ASpriteFrameOutOfRangeShowsTheLastFrame) {
  const std::string sprite = R"(animation {
  object {
    render_mode 2
    material {
      alpha 1
      map {
        frame {
          name a.png
          uv 0 0 1 1
          source 10 10
          rect 0 0 10 10
        }
        frame {
          name b.png
          uv 0 0 0.5 0.5
          offset 5 0
          source 10 10
          rect 0 0 6 10
        }
      }
    }
  }
}
)";
  auto animation = loaded(sprite);
  // There are two frames, so 9 is out of range and the second one is used.
  animation->objects()[0]->material.map.set_frame(9);
  const auto& vertices = animation->get_render_chunks(0.0f)[0]->vertices;
  // Two triangles of three vertices, without shared corners.
  ASSERT_EQ(vertices.size(), 6u);
  // That difference is 0; the half pixel shift makes it -0.5, and likewise 6 becomes 5.5 on the
  // right.
  EXPECT_FLOAT_EQ(vertices[0].x, -0.5f);  // offset 5 - width 10 / 2
  EXPECT_FLOAT_EQ(vertices[1].x, 5.5f);   // + the rectangle's width 6
  EXPECT_FLOAT_EQ(vertices[1].u, 0.5f);
}

TEST(AnimationExtent, ASpriteWithoutFramesShowsItsWholeImage) {
  auto animation = loaded(animation_of(
      "  object {\n    render_mode 2\n    material {\n      alpha 1\n      map {\n        texture s.png\n"
      "      }\n    }\n  }\n"));
  const Rectangle box = animation->dimensions(0.0f);
  // The 8 pixel wide image is centred on the origin, from -4 to 4, and then shifted by half a
  // pixel to -4.5 and 3.5.
  EXPECT_FLOAT_EQ(box.left, -4.5f);
  EXPECT_FLOAT_EQ(box.right, 3.5f);
}

// The box comes from the chunks when those of its time are built, else from
// the placed points alone: both must give the same box.
TEST(AnimationExtent, TheBoxIsTheSameWithOrWithoutTheChunksOfItsTime) {
  const std::string camera =
      "  camera main {\n    viewport 0 0 100 100\n    fov 1\n    near 1\n    far 100\n  }\n"
      "  camera_track {\n    key 0 main\n  }\n";
  const std::string moving = "    transformation {\n      position_track {\n        key 0 0 0 0\n"
                             "        key 2 8 -4 2\n      }\n    }\n";
  const std::string behind = triangle("behind", "    transformation {\n      position 0 10 0\n    }\n");
  const std::string ahead = triangle("ahead", "    transformation {\n      position 0 -30 0\n    }\n");
  const std::string sprite = "  object {\n    render_mode 2\n    material {\n      alpha 1\n      map {\n"
                             "        texture s.png\n      }\n    }\n  }\n";
  const std::string see_through = "  object {\n    render_mode 2\n    material {\n      alpha 0\n      map {\n"
                                  "        texture s.png\n      }\n    }\n  }\n";
  const struct {
    const char* name;
    std::string description;
  } cases[] = {
      {"a moving mesh", animation_of(triangle("a", moving))},
      {"a visible and a hidden mesh", animation_of(triangle("a") + triangle("b", "    visibility 0\n" + moving))},
      {"a blending morph", blending_morph},
      {"a sprite beside a mesh", animation_of(sprite + triangle("a", moving))},
      {"one ahead of the camera, one behind", animation_of(behind + ahead + camera)},
      {"only one behind the camera", animation_of(behind + camera)},
      {"nothing opaque", animation_of(see_through)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto built = loaded(c.description);
    // Building the chunks first sends the later call on this animation down the path that reads
    // them.
    built->get_render_chunks(0.5f);
    // The left side is loaded afresh, so it has no chunks for 0.5 and must measure the placed
    // points. Both sides ask for the same time, as chunks of another time would not be used.
    EXPECT_EQ(loaded(c.description)->dimensions(0.5f), built->dimensions(0.5f));
  }
}

TEST(AnimationExtent, AChunkStillHeldIsNotRebuiltUnderItsHolder) {
  const std::string moving = "    transformation {\n      position_track {\n        key 0 0 0 0\n"
                             "        key 2 8 0 0\n      }\n    }\n";
  auto animation = loaded(animation_of(triangle("a", moving)));
  // The pointer is copied out of the list, so the test is a second holder when the next time is
  // built.
  const auto held = animation->get_render_chunks(0.0f)[0];
  // A copy of the vertices, not a reference, or a rebuild in place would change both sides of the
  // comparison.
  const auto at_start = held->vertices;
  const auto rebuilt = animation->get_render_chunks(1.0f)[0];
  EXPECT_NE(rebuilt, held);
  EXPECT_EQ(held->vertices[2].x, at_start[2].x);
  // x moves 8 in 2 seconds, so 4 by time 1.
  EXPECT_FLOAT_EQ(rebuilt->vertices[2].x, at_start[2].x + 4.0f);
}

TEST(AnimationTime, AnAnimationGivesItsSoundsBack) {
  // Declared outside the block so that what was unloaded can be read after the animation is gone.
  anim_test::RecordingSounds sounds;
  {
    anim_test::InstalledSounds installed(sounds);
    // Declared after the installation and so destroyed before it: the sounds have to be given back
    // while the recorder is still the installed one.
    Animation animation;
    animation.sounds().push_back(std::make_shared<Animation::SoundInfo>());
    animation.sounds().back()->sound_ids = {4, 7};
  }
  EXPECT_EQ(sounds.unloaded, (std::vector<std::int32_t>{4, 7}));
}

}  // namespace
