// The scenery of the beaches: every building, decor and sprite animation a
// level asks for exists and reads through the engine's animation reader with
// all its textures; each stands on the middle of its box's bottom edge, and
// its obstacle picture covers that box in whole cells. The umbrellas and the
// recycle bins read their pictures from the common skin, and each beach,
// composed with its buildings, decors and sprites, looks as it did when
// someone last looked at it (golden pictures).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "animation/Animation.hpp"
#include "animation/AnimationRender.hpp"
#include "animation/TextureCache.hpp"
#include "animation/load_animation.hpp"
#include "content/content_test_support.hpp"
#include "core/A3dAnimationRender.hpp"
#include "core/AnimationLoader.hpp"
#include "core/BeachDescriptor.hpp"
#include "core/BuildingDescriptor.hpp"
#include "core/BuildingsDescriptor.hpp"
#include "core/BuildingsSettings.hpp"
#include "core/BuildingsUpgrades.hpp"
#include "core/DecorDescriptor.hpp"
#include "core/DecorsDescriptor.hpp"
#include "core/DecorsUpgrades.hpp"
#include "core/Session.hpp"
#include "core/SpriteDescriptor.hpp"
#include "core/SpritesDescriptor.hpp"
#include "core/data_paths.hpp"
#include "corva/kite/ConfigDocument.hpp"
#include "corva/kite/gui/AnimationOptimizedData.hpp"
#include "corva/kite/properties/property_text.hpp"
#include "engine/Graphics.hpp"
#include "engine/MemoryImage.hpp"
#include "engine/rasteriser/Rasteriser.hpp"
#include "session/sample_session.hpp"
#include "support/GoldenPicture.hpp"

namespace {

namespace fs = std::filesystem;
using corva::math::Rectangle2;
using corva::tidewell::core::data_path;
using corva::tidewell::logic::BuildingKind;

const fs::path generated = fs::path(GENERATED_CONTENT_DIR) / "data";
const std::string cove = "driftwood-cove";
const std::string bay = "lantern-bay";

std::unique_ptr<Kite::MemoryImage> picture(const std::string& relative) {
  return std::unique_ptr<Kite::MemoryImage>(content_test::decode_picture((generated / (relative + ".png")).string()));
}

// The common skin, read as the skin reads its values (keys without "root/").
class CommonSkin {
 public:
  CommonSkin() : loaded_(skin_.load(std::string(CORAL_CONTENT_DIR) + "/xml/properties.xml")) {}

  bool loaded() const { return loaded_; }
  std::string value(const std::string& key) const { return skin_.get<std::string>(key, ""); }
  float number(const std::string& key) const { return skin_.get<float>(key, 0.0f); }
  corva::math::Point2<int> point(const std::string& key) const { return corva::properties::to_point2(value(key)); }

 private:
  corva::kite::ConfigDocument skin_;
  bool loaded_;
};

// The game's animation loader over the generated files: it reads each file
// the game data asks for with the engine's reader, once per file.
class GeneratedAnimations : public corva::tidewell::core::AnimationLoader {
 public:
  GeneratedAnimations() = default;
  GeneratedAnimations(const GeneratedAnimations&) = delete;
  GeneratedAnimations& operator=(const GeneratedAnimations&) = delete;

  std::shared_ptr<corva::tidewell::core::AnimationRender> load_render(const std::string& path) override {
    auto render = std::make_shared<corva::kite::a3d::AnimationRender>();
    render->set_animation(animation(path.substr(data_path("").size())));
    return std::make_shared<corva::tidewell::core::A3dAnimationRender>(render);
  }

  // relative: under the data folder, as the descriptors name it.
  std::shared_ptr<corva::kite::a3d::Animation> animation(const std::string& relative) {
    auto& kept = animations_[relative];
    if (!kept && fs::exists(generated / relative))
      kept = corva::kite::a3d::load_animation((generated / relative).string(), corva::kite::a3d::report_to_log,
                                              textures);
    return kept;
  }

  content_test::PictureLoader textures;

 private:
  std::map<std::string, std::shared_ptr<corva::kite::a3d::Animation>> animations_;
};

// Installs the loader for the test's life, over the sample session.
class SceneryContent : public testing::Test {
 protected:
  SceneryContent() { corva::tidewell::core::set_animation_loader(loader_); }
  ~SceneryContent() override { corva::tidewell::core::set_animation_loader(nullptr); }

  corva::tidewell::core::Session& session() { return sample_.session; }
  GeneratedAnimations& animations() { return *loader_; }

  // Every file of a building's looks: its "%animation_n%" replaced by each
  // look's number when it has several.
  static std::vector<std::string> look_files(const corva::tidewell::core::BuildingDescriptor& building) {
    const std::string& file = building.animation_file();
    if (building.n_animations() <= 1) return {file};
    std::vector<std::string> files;
    const std::string key = "%animation_n%";
    for (int look = 0; look < building.n_animations(); ++look)
      files.push_back(std::string(file).replace(file.find(key), key.size(), std::to_string(look)));
    return files;
  }

 private:
  session_test::SampleSession sample_;
  std::shared_ptr<GeneratedAnimations> loader_ = std::make_shared<GeneratedAnimations>();
};

// The object's obstacle picture lies on its animation's box where the game
// puts it (at the box's top-left corner, to within the pixel the game's
// truncation may move it), and the box is as large as the picture all
// through the play (moving parts stay inside): the object's position is the
// middle of the bottom edge of both. A level-sized background only has to hold its picture of whole
// free cells.
void expect_on_obstacle_box(const corva::tidewell::core::AnimationRender& render, const std::string& obstacle_file) {
  const auto obstacle = picture(obstacle_file);
  ASSERT_NE(obstacle, nullptr) << obstacle_file;
  const float width = static_cast<float>(obstacle->GetWidth()), height = static_cast<float>(obstacle->GetHeight());
  auto& instance = *dynamic_cast<const corva::tidewell::core::A3dAnimationRender&>(render).instance();
  const float play = instance.animation()->play_time();
  for (const float t : {0.0f, play / 3, play * 2 / 3}) {
    SCOPED_TRACE("at " + std::to_string(t) + " s");
    instance.set_time(t);
    const Rectangle2<float> drawn = render.out_box();
    if (drawn.right - drawn.left >= 1024) {
      EXPECT_LT(width, drawn.right - drawn.left);
      EXPECT_LT(height, drawn.bottom - drawn.top);
      continue;
    }
    EXPECT_FLOAT_EQ(drawn.right - drawn.left, width);
    EXPECT_FLOAT_EQ(drawn.bottom - drawn.top, height);
    // Mirroring moves the drawn box by the engine's half pixel.
    EXPECT_NEAR(drawn.left, -width / 2, 1.0f);
    EXPECT_NEAR(drawn.top, -height, 1.0f);
  }
  instance.set_time(0);
}

TEST_F(SceneryContent, EveryAnimationALevelAsksForLoadsOnTheBoxOfItsObstaclePicture) {
  const auto& buildings = session().buildings_descriptor();
  for (std::size_t b = 0; b < buildings.size(); ++b) {
    const auto& building = *buildings.building(b);
    for (const std::string& file : look_files(building)) {
      SCOPED_TRACE(file);
      const auto render = animations().load_render(data_path(file));
      ASSERT_TRUE(render->has_animation());
      expect_on_obstacle_box(*render, building.obstacle_file());
    }
  }
  const auto& decors = session().decors_descriptor();
  std::vector<std::string> groups(decors.n_groups());
  decors.group_ids(groups.data(), groups.size());
  for (const std::string& group : groups) {
    for (const std::string& beach : {cove, bay}) {
      const auto& upgrades = session().beach(beach)->decors_upgrades();
      for (unsigned i = 0; i < upgrades.count(group); ++i) {
        auto& decor = *decors.decor(upgrades.decor_id(group, i));
        SCOPED_TRACE(decor.id());
        ASSERT_TRUE(decor.animation()->has_animation());
        expect_on_obstacle_box(*decor.animation(), decor.obstacle_file());
      }
    }
  }
  for (const std::string& beach : {cove, bay}) {
    const auto sprites = session().sprites_descriptor(beach);
    ASSERT_TRUE(sprites->load());
    for (int i = 0; i < sprites->n_sprites(); ++i) {
      const auto sprite = sprites->sprite_descriptor(i);
      SCOPED_TRACE(sprite->obstacle_file());
      ASSERT_NE(sprite->animation(), nullptr);
      ASSERT_TRUE(sprite->animation()->has_animation());
      expect_on_obstacle_box(*sprite->animation(), sprite->obstacle_file());
    }
  }
  EXPECT_TRUE(animations().textures.missing.empty()) << *animations().textures.missing.begin();
}

// Each beach's first sprite-to-be-drawn is the beach itself: a picture as
// large as the level, sorted before everything else.
TEST_F(SceneryContent, EachBeachLiesUnderItsSceneAsLargeAsTheLevel) {
  for (const std::string& beach : {cove, bay}) {
    SCOPED_TRACE(beach);
    const auto sprites = session().sprites_descriptor(beach);
    ASSERT_TRUE(sprites->load());
    int backgrounds = 0;
    for (int i = 0; i < sprites->n_sprites(); ++i) {
      const auto sprite = sprites->sprite_descriptor(i);
      const Rectangle2<float> box = sprite->animation()->out_box();
      if (box.right - box.left < 1024) continue;
      ++backgrounds;
      const corva::math::Point2<int> at = sprite->position();
      EXPECT_LE(box.left + at.x, 0.0f);
      EXPECT_LE(box.top + at.y, 0.0f);
      EXPECT_GE(box.right + at.x, 1023.0f);
      EXPECT_GE(box.bottom + at.y, 767.0f);
      for (int j = 0; j < sprites->n_sprites(); ++j) {
        if (j == i) continue;
        EXPECT_LT(sprite->base_position().y, sprites->sprite_descriptor(j)->base_position().y);
      }
    }
    EXPECT_EQ(backgrounds, 1);
  }
  // The night the search levels put in place of the beach sprite "night-sky".
  const std::string night = CommonSkin().value("game-searching/sky-animation/@path");
  const auto render = animations().load_render(data_path(night));
  ASSERT_TRUE(render->has_animation()) << night;
  EXPECT_FLOAT_EQ(render->out_box().right - render->out_box().left, 1024.0f);
  EXPECT_FLOAT_EQ(render->out_box().bottom - render->out_box().top, 768.0f);
}

// The common skin's nodes of the scenery.
class SceneryKeys : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(skin.loaded()); }

  std::string value(const std::string& key) const { return skin.value(key); }
  corva::math::Point2<int> point(const std::string& key) const { return skin.point(key); }

  CommonSkin skin;
};

// The umbrella buildings' nodes as the buildings view creator names them:
// "umbrella-" + id + "-" + the look kept for it, -1 for a single look.
TEST_F(SceneryKeys, EveryUmbrellaLookHasBothPicturesWithTheirBaseInside) {
  session_test::SampleSession sample;
  const auto& buildings = sample.session.buildings_descriptor();
  int umbrellas = 0;
  for (std::size_t b = 0; b < buildings.size(); ++b) {
    const auto& building = *buildings.building(b);
    if (!building.has_item("umbrella-open")) continue;
    std::vector<int> looks;
    for (int look = 0; look < building.n_animations(); ++look) looks.push_back(look);
    if (building.n_animations() <= 1) looks = {-1};
    for (const int look : looks) {
      const std::string node = "game/umbrellas/umbrella-" + building.id() + "-" + std::to_string(look);
      for (const char* state : {"/open", "/close"}) {
        SCOPED_TRACE(node + state);
        const auto image = picture(value(node + state + "/@path"));
        ASSERT_NE(image, nullptr);
        const auto base = point(node + state + "/@base");
        EXPECT_TRUE(base.x >= 0 && base.x < image->GetWidth() && base.y >= 0 && base.y < image->GetHeight());
      }
      ++umbrellas;
    }
  }
  EXPECT_EQ(umbrellas, 6);
}

// The seller walks to the bin's base point: it must lie on free sand.
TEST_F(SceneryKeys, EachBeachsRecycleBinHasItsLooksAndStandsOnFreeSand) {
  for (const std::string& beach : {cove, bay}) {
    SCOPED_TRACE(beach);
    const std::string node = "game/recycle-bin/" + beach;
    for (const char* state : {"normal", "active", "selected"})
      EXPECT_NE(picture(value(node + "/button/" + state + "/@path")), nullptr) << state;
    EXPECT_GT(skin.number(node + "/@play_time"), 0.0f);
    const std::string strip = (generated / (value(node + "/@path") + ".png")).string();
    corva::kite::AnimationOptimizedData frames;
    ASSERT_TRUE(frames.load(corva::kite::animation_data_file(strip)));
    EXPECT_GT(frames.frames_count(), 1);
    const auto size = point(node + "/@dimensions");
    const auto base = point(node + "/@base");
    EXPECT_TRUE(base.x >= 0 && base.x < size.x && base.y >= 0 && base.y < size.y);
    const auto ground = point(node + "/@position");
    const auto obstacles = picture("Gui/Obstacles/" + beach + "-static");
    ASSERT_NE(obstacles, nullptr);
    const std::uint32_t sand =
        obstacles->GetBits()[(ground.y + base.y) * obstacles->GetWidth() + ground.x + base.x] & 0xFFFFFFu;
    EXPECT_EQ(sand, 0u);
  }
}

// A beach as the player first sees it and as it is fully built: its sprites,
// the buildings of the first (or last) upgrade of every kind at all their
// places, the decors of that upgrade of every group, the lounges' umbrellas
// open and the recycle bin, drawn in the order of their feet.
class BeachPortraits : public SceneryContent, public testing::WithParamInterface<std::tuple<std::string, bool>> {
 protected:
  struct Placed {
    int depth;
    std::function<void(Kite::Graphics&)> draw;
  };

  void place_animation(const std::string& file, corva::math::Point2<int> at, int depth, bool mirrored) {
    const auto animation = animations().animation(file);
    ASSERT_NE(animation, nullptr) << file;
    placed_.push_back({depth, [animation, at, mirrored](Kite::Graphics& g) {
                         corva::kite::a3d::AnimationRender render;
                         render.set_animation(animation);
                         render.set_position(static_cast<float>(at.x), static_cast<float>(at.y));
                         render.set_mirrored(mirrored);
                         render.set_time(0);
                         render.render(g);
                       }});
  }

  void place_render(const std::shared_ptr<corva::tidewell::core::AnimationRender>& render,
                    corva::math::Point2<int> at, int depth) {
    ASSERT_NE(render, nullptr);
    const auto instance = dynamic_cast<corva::tidewell::core::A3dAnimationRender&>(*render).instance();
    placed_.push_back({depth, [instance, at](Kite::Graphics& g) {
                         instance->set_time(0);
                         instance->set_position(static_cast<float>(at.x), static_cast<float>(at.y));
                         instance->render(g);
                       }});
  }

  void place_picture(const std::string& path, corva::math::Point2<int> at, int depth) {
    std::shared_ptr<Kite::MemoryImage> image = picture(path);
    ASSERT_NE(image, nullptr) << path;
    placed_.push_back({depth, [image, at](Kite::Graphics& g) { g.DrawImage(image.get(), at.x, at.y); }});
  }

  void place_buildings(const std::string& beach, bool built) {
    const auto& descriptor = *session().beach(beach);
    const auto& upgrades = descriptor.buildings_upgrades();
    for (int kind = 0; kind < corva::tidewell::logic::building_kind_count; ++kind) {
      const auto k = static_cast<BuildingKind>(kind);
      if (upgrades.count(k) == 0) continue;
      const std::string& id = upgrades.building_id(k, built ? upgrades.count(k) - 1 : 0);
      const auto building = session().buildings_descriptor().building_by_id(id);
      const auto& settings = descriptor.buildings_settings();
      for (unsigned slot = 0; slot < settings.positions_count(id); ++slot) {
        const auto at = settings.building_position(id, slot);
        const std::vector<std::string> looks = look_files(*building);
        const int look = static_cast<int>(slot % looks.size());
        place_animation(looks[static_cast<std::size_t>(look)], at, at.y, building->mirrored());
        if (!building->has_item("umbrella-open")) continue;
        const std::string node =
            "game/umbrellas/umbrella-" + id + "-" + std::to_string(looks.size() > 1 ? look : -1) + "/open";
        const auto base = point(node + "/@base");
        const auto& offset = building->umbrella_offset();
        place_picture(value(node + "/@path"), {at.x + offset.x - base.x, at.y + offset.y - base.y}, at.y + offset.y);
      }
    }
  }

  void place_decors(const std::string& beach, bool built) {
    const auto& upgrades = session().beach(beach)->decors_upgrades();
    const auto& decors = session().decors_descriptor();
    std::vector<std::string> groups(decors.n_groups());
    decors.group_ids(groups.data(), groups.size());
    for (const std::string& group : groups) {
      if (upgrades.count(group) == 0) continue;
      auto& decor = *decors.decor(upgrades.decor_id(group, built ? upgrades.count(group) - 1 : 0));
      place_render(decor.animation(), decor.position_ref(), decor.position_ref().y);
    }
  }

  void place_sprites(const std::string& beach) {
    const auto sprites = session().sprites_descriptor(beach);
    ASSERT_TRUE(sprites->load());
    for (int i = 0; i < sprites->n_sprites(); ++i) {
      const auto sprite = sprites->sprite_descriptor(i);
      place_render(sprite->animation(), sprite->position(), sprite->base_position().y);
    }
  }

  void place_recycle_bin(const std::string& beach) {
    const std::string node = "game/recycle-bin/" + beach;
    const auto at = point(node + "/@position");
    place_picture(value(node + "/button/normal/@path"), at, at.y + point(node + "/@base").y);
  }

  Kite::MemoryImage portrait() {
    std::stable_sort(placed_.begin(), placed_.end(),
                     [](const Placed& a, const Placed& b) { return a.depth < b.depth; });
    Kite::MemoryImage frame;
    frame.Create(1024, 768);
    Kite::Graphics g(&frame);
    for (const Placed& thing : placed_) thing.draw(g);
    return frame;
  }

  std::string value(const std::string& key) const { return skin_.value(key); }
  corva::math::Point2<int> point(const std::string& key) const { return skin_.point(key); }

  void SetUp() override {
    Kite::InitRasterTable();
    ASSERT_TRUE(skin_.loaded());
  }

 private:
  CommonSkin skin_;
  std::vector<Placed> placed_;
};

TEST_P(BeachPortraits, LookAsTheyDid) {
  const auto& [beach, built] = GetParam();
  place_sprites(beach);
  place_buildings(beach, built);
  place_decors(beach, built);
  place_recycle_bin(beach);
  Kite::MemoryImage frame = portrait();
  const std::string name = "scenery-" + beach + (built ? "-built" : "-first");
  EXPECT_EQ(test_support::CompareWithGolden(
                "content", name, test_support::PictureFromArgb(frame.GetBits(), frame.GetWidth(), frame.GetHeight())),
            "");
}

INSTANTIATE_TEST_SUITE_P(BothBeaches, BeachPortraits,
                         testing::Combine(testing::Values(cove, bay), testing::Values(false, true)),
                         [](const auto& info) {
                           std::string name = std::get<0>(info.param) + (std::get<1>(info.param) ? "_built" : "_first");
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

}  // namespace
