// The finds of every search level among its scenery: none lies on or over a
// building the level shows, and no decor of its beach, nor the night the
// level puts in place of the beach's sky, shows what one of them shows, so
// that what looks like a find is one. Each find counts under a picture of
// its own kind, none is a round token like the panel's buttons, and what a
// taken find leaves in sight is a find too. What a generated picture shows
// is the generator's list of the motifs drawn on it ("motifs.txt").
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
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
#include "core/ItemActionEntry.hpp"
#include "core/ItemActionShowItems.hpp"
#include "core/ItemDescriptor.hpp"
#include "core/ItemsSettings.hpp"
#include "core/LevelInfo.hpp"
#include "core/LevelKind.hpp"
#include "core/SearchLevelDescriptor.hpp"
#include "core/SearchLevelSettings.hpp"
#include "core/Session.hpp"
#include "core/SpriteDescriptor.hpp"
#include "core/SpritesDescriptor.hpp"
#include "core/data_paths.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "engine/MemoryImage.hpp"
#include "gui/desktop/search_level_buildings.hpp"
#include "logic/ItemsCountMission.hpp"
#include "session/sample_session.hpp"

namespace {

namespace fs = std::filesystem;
namespace core = corva::tidewell::core;
namespace a3d = corva::kite::a3d;
using Box = corva::math::Rectangle2<int>;

const fs::path generated = GENERATED_CONTENT_DIR;

// A generated file by its path below the generated folder, as the motif list
// names it; pictures with their extension.
std::string relative_picture(const std::string& name) {
  fs::path path = fs::relative(name, generated);
  if (!path.has_extension()) path += ".png";
  return path.generic_string();
}

// What each generated picture shows, by the generator's list.
std::map<std::string, std::set<std::string>> motif_list() {
  std::map<std::string, std::set<std::string>> motifs;
  std::ifstream list(generated / "motifs.txt");
  for (std::string line; std::getline(list, line);) {
    std::istringstream words(line);
    std::string path;
    words >> path;
    for (std::string motif; words >> motif;) motifs[path].insert(motif);
  }
  return motifs;
}

// The texture files each animation the game loads asks for.
class TextureRecorder : public core::AnimationLoader {
 public:
  // path: in the data folder, as the descriptors name it.
  std::shared_ptr<core::AnimationRender> load_render(const std::string& path) override {
    return std::make_shared<core::A3dAnimationRender>(load(path.substr(core::data_path("").size())));
  }

  // relative: below the generated data folder.
  std::shared_ptr<a3d::AnimationRender> load(const std::string& relative) {
    const std::string path = (generated / "data" / relative).string();
    Textures textures;
    auto render = std::make_shared<a3d::AnimationRender>();
    render->set_animation(a3d::load_animation(path, a3d::report_to_log, textures));
    if (render->animation()) textures_of_[render->animation().get()] = textures.names;
    return render;
  }

  // Those of the animation a render plays; none for a render of another kind.
  std::set<std::string> textures(const core::AnimationRender& render) const {
    const auto* a3d_render = dynamic_cast<const core::A3dAnimationRender*>(&render);
    if (a3d_render == nullptr || !a3d_render->instance()->animation()) return {};
    const auto found = textures_of_.find(a3d_render->instance()->animation().get());
    return found == textures_of_.end() ? std::set<std::string>{} : found->second;
  }

 private:
  struct Textures : content_test::PictureLoader {
    std::shared_ptr<Kite::Image> load_image(const std::string& name) override {
      names.insert(relative_picture(name));
      return PictureLoader::load_image(name);
    }
    std::set<std::string> names;
  };

  std::map<const a3d::Animation*, std::set<std::string>> textures_of_;
};

bool overlap(const Box& a, const Box& b) {
  return std::min(a.right, b.right) > std::max(a.left, b.left) && std::min(a.bottom, b.bottom) > std::max(a.top, b.top);
}

std::string text_of(const Box& box) {
  return "(" + std::to_string(box.left) + ", " + std::to_string(box.top) + ")-(" + std::to_string(box.right) + ", " +
         std::to_string(box.bottom) + ")";
}

struct Find {
  std::string id;
  std::string picture;  // below the generated folder
  Box box;
  // The items its taking brings into sight.
  std::vector<std::string> shows;
};

// How much of the picture's shape (alpha of at least 100) and of the
// ellipse filling the box round it lie in both, of what lies in either: 1
// for a plain disc.
double round_token_likeness(Kite::MemoryImage& image) {
  const std::uint32_t* bits = image.GetBits();
  const int width = image.GetWidth(), height = image.GetHeight();
  Box shape{width, height, 0, 0};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if ((bits[y * width + x] >> 24) >= 100) shape = {std::min(shape.left, x), std::min(shape.top, y),
                                                       std::max(shape.right, x + 1), std::max(shape.bottom, y + 1)};
  if (shape.left >= shape.right) return 0;
  const double cx = (shape.left + shape.right) / 2.0, cy = (shape.top + shape.bottom) / 2.0;
  const double rx = (shape.right - shape.left) / 2.0, ry = (shape.bottom - shape.top) / 2.0;
  int both = 0, either = 0;
  for (int y = shape.top; y < shape.bottom; ++y)
    for (int x = shape.left; x < shape.right; ++x) {
      const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
      const bool in_ellipse = dx * dx + dy * dy <= 1;
      const bool in_shape = (bits[y * width + x] >> 24) >= 100;
      both += in_ellipse && in_shape;
      either += in_ellipse || in_shape;
    }
  return static_cast<double>(both) / either;
}

// Over the sample session with the game's animation loader recording.
class SearchFindsContent : public testing::Test {
 protected:
  SearchFindsContent() { core::set_animation_loader(recorder_); }
  ~SearchFindsContent() override { core::set_animation_loader(nullptr); }

  core::Session& session() { return sample_.session; }

  struct SearchLevel {
    std::string beach;
    std::string level;
    // Every item of the scene, found or not.
    std::vector<Find> finds;
    // The ids each task of its mission counts.
    std::vector<std::vector<std::string>> tasks;

    const Find* find(const std::string& id) const {
      for (const Find& candidate : finds)
        if (candidate.id == id) return &candidate;
      return nullptr;
    }
    bool counted(const std::string& id) const {
      for (const auto& task : tasks)
        if (std::find(task.begin(), task.end(), id) != task.end()) return true;
      return false;
    }
  };

  // Every search level of every beach with its finds where it places them.
  std::vector<SearchLevel> search_levels() {
    std::vector<SearchLevel> levels;
    for (unsigned b = 0; b < session().beaches_size(); ++b) {
      const std::string& beach = session().beach_at(b)->id();
      for (unsigned l = 0; l < session().levels_size(beach); ++l) {
        const core::LevelInfo& info = session().level(beach, l);
        if (info.kind() != core::level_search) continue;
        const auto& level = dynamic_cast<const core::SearchLevelDescriptor&>(*info.descriptor());
        levels.push_back({beach, info.level_id(), finds_of(level), tasks_of(level)});
      }
    }
    return levels;
  }

  // The boxes of the buildings the level could show: every upgrade of a
  // kind that has a view there, at each of its places on the beach. A
  // building's picture is the box of its obstacle picture standing on the
  // middle of the box's bottom edge (as the scenery's content test holds).
  std::vector<std::pair<std::string, Box>> shown_buildings(const std::string& beach_id) {
    std::vector<std::pair<std::string, Box>> boxes;
    const core::BeachDescriptor& beach = *session().beach(beach_id);
    const auto& upgrades = beach.buildings_upgrades();
    for (int kind = 0; kind < corva::tidewell::logic::building_kind_count; ++kind) {
      const auto k = static_cast<corva::tidewell::logic::BuildingKind>(kind);
      if (corva::tidewell::gui::is_viewless_on_search_level(k)) continue;
      for (unsigned u = 0; u < upgrades.count(k); ++u) {
        const std::string& id = upgrades.building_id(k, u);
        const auto building = session().buildings_descriptor().building_by_id(id);
        const std::unique_ptr<Kite::MemoryImage> footprint(
            content_test::decode_picture((generated / "data" / (building->obstacle_file() + ".png")).string()));
        EXPECT_NE(footprint, nullptr) << building->obstacle_file();
        if (!footprint) continue;
        const auto& places = beach.buildings_settings();
        for (unsigned slot = 0; slot < places.positions_count(id); ++slot) {
          const auto at = places.building_position(id, slot);
          const int left = at.x - footprint->GetWidth() / 2;
          boxes.push_back({id, Box{left, at.y - footprint->GetHeight(), left + footprint->GetWidth(), at.y}});
        }
      }
    }
    return boxes;
  }

  // The pictures of the level's scenery: the decors the beach offers, and
  // the night in place of its "night-sky" sprite.
  std::map<std::string, std::set<std::string>> scenery_pictures(const std::string& beach_id) {
    std::map<std::string, std::set<std::string>> pictures;
    const auto& decors = session().decors_descriptor();
    const auto& upgrades = session().beach(beach_id)->decors_upgrades();
    std::vector<std::string> groups(decors.n_groups());
    decors.group_ids(groups.data(), groups.size());
    for (const std::string& group : groups) {
      for (unsigned i = 0; i < upgrades.count(group); ++i) {
        auto& decor = *decors.decor(upgrades.decor_id(group, i));
        decor.release_animation();
        pictures["decor " + decor.id()] = recorder_->textures(*decor.animation());
      }
    }
    const auto sprites = session().sprites_descriptor(beach_id);
    EXPECT_TRUE(sprites->load());
    for (int i = 0; i < sprites->n_sprites(); ++i) {
      if (sprites->sprite_descriptor(i)->runtime_name() != "night-sky") continue;
      corva::kite::Skin skin(nullptr, std::string(CORAL_CONTENT_DIR) + "/xml/properties.xml", "en", "", true);
      const std::string night = skin.raw_value("root/game-searching/sky-animation", "path", "");
      pictures["the night " + night] = recorder_->textures(core::A3dAnimationRender(recorder_->load(night)));
    }
    return pictures;
  }

 private:
  std::vector<Find> finds_of(const core::SearchLevelDescriptor& level) {
    std::vector<Find> finds;
    const core::ItemsSettings& items = level.items_settings();
    for (std::size_t i = 0; i < items.size(); ++i) {
      const auto item = items.item_descriptor(i);
      const std::string picture = "data/Gui/Items/Searching/" + item->image_file() + ".png";
      const std::unique_ptr<Kite::MemoryImage> image(content_test::decode_picture((generated / picture).string()));
      EXPECT_NE(image, nullptr) << picture;
      if (!image) continue;
      const auto at = item->position();
      std::vector<std::string> shows;
      for (std::size_t a = 0; a < item->n_actions(); ++a)
        if (const auto show = std::dynamic_pointer_cast<core::ItemActionShowItems>(item->action(a).data))
          shows.insert(shows.end(), show->item_ids.begin(), show->item_ids.end());
      finds.push_back(
          {item->id(), picture, Box{at.x, at.y, at.x + image->GetWidth(), at.y + image->GetHeight()}, shows});
    }
    return finds;
  }

  std::vector<std::vector<std::string>> tasks_of(const core::SearchLevelDescriptor& level) {
    std::vector<std::vector<std::string>> tasks;
    const auto mission = std::dynamic_pointer_cast<corva::tidewell::logic::ItemsCountMission>(
        level.settings().create_mission());
    EXPECT_NE(mission, nullptr) << level.level_id();
    for (int t = 0; mission && t < mission->task_count(); ++t) tasks.push_back(mission->task_info(t).item_ids);
    return tasks;
  }

  session_test::SampleSession sample_;
  std::shared_ptr<TextureRecorder> recorder_ = std::make_shared<TextureRecorder>();
};

TEST_F(SearchFindsContent, NoFindLiesOnOrOverABuildingTheLevelShows) {
  const auto levels = search_levels();
  ASSERT_FALSE(levels.empty());
  for (const SearchLevel& level : levels) {
    const auto buildings = shown_buildings(level.beach);
    ASSERT_FALSE(buildings.empty()) << level.beach;
    for (const Find& find : level.finds)
      for (const auto& [building, box] : buildings)
        EXPECT_FALSE(overlap(find.box, box)) << level.beach << " " << level.level << ": " << find.id << " at "
                                             << text_of(find.box) << " on " << building << " at " << text_of(box);
  }
}

TEST_F(SearchFindsContent, NoSceneryShowsWhatAFindShows) {
  const auto motifs = motif_list();
  ASSERT_FALSE(motifs.empty()) << "the generator's list of motifs";
  const auto levels = search_levels();
  ASSERT_FALSE(levels.empty());
  for (const SearchLevel& level : levels) {
    const auto scenery = scenery_pictures(level.beach);
    ASSERT_FALSE(scenery.empty()) << level.beach;
    for (const auto& [piece, textures] : scenery) EXPECT_FALSE(textures.empty()) << piece;
    for (const Find& find : level.finds) {
      const auto shown = motifs.find(find.picture);
      ASSERT_NE(shown, motifs.end()) << find.picture << " shows nothing the generator named";
      for (const auto& [piece, textures] : scenery) {
        for (const std::string& texture : textures) {
          EXPECT_NE(texture, find.picture) << piece << " wears the picture of " << find.id;
          const auto drawn = motifs.find(texture);
          if (drawn == motifs.end()) continue;
          for (const std::string& motif : shown->second)
            EXPECT_EQ(drawn->second.count(motif), 0u)
                << level.beach << " " << level.level << ": " << piece << " (" << texture << ") shows a " << motif
                << ", as " << find.id << " does";
        }
      }
    }
  }
}

// A counter shows the picture of its task's first find: every other find it
// counts draws a motif of that picture (the starfish of every colour), so
// that nothing counts under the picture of something else.
TEST_F(SearchFindsContent, EveryFindCountsUnderAPictureOfItsOwnKind) {
  const auto motifs = motif_list();
  const auto levels = search_levels();
  ASSERT_FALSE(levels.empty());
  for (const SearchLevel& level : levels) {
    ASSERT_FALSE(level.tasks.empty()) << level.level;
    for (const auto& task : level.tasks) {
      ASSERT_FALSE(task.empty()) << level.level;
      const Find* icon = level.find(task.front());
      ASSERT_NE(icon, nullptr) << task.front();
      const auto& icon_motifs = motifs.at(icon->picture);
      for (const std::string& id : task) {
        const Find* find = level.find(id);
        ASSERT_NE(find, nullptr) << level.level << ": " << id << " is no item of the scene";
        const auto& drawn = motifs.at(find->picture);
        EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(), [&](const std::string& m) { return icon_motifs.count(m); }))
            << level.beach << " " << level.level << ": " << id << " counts under the picture of " << icon->id;
      }
    }
  }
}

// The panel's buttons are discs: a find must not read as one. Each find's
// shape fills the ellipse round it far less than a disc does.
TEST_F(SearchFindsContent, NoFindIsARoundTokenLikeAButton) {
  const auto levels = search_levels();
  ASSERT_FALSE(levels.empty());
  for (const SearchLevel& level : levels)
    for (const Find& find : level.finds) {
      if (!level.counted(find.id)) continue;
      const std::unique_ptr<Kite::MemoryImage> image(content_test::decode_picture((generated / find.picture).string()));
      ASSERT_NE(image, nullptr) << find.picture;
      EXPECT_LT(round_token_likeness(*image), 0.9) << level.level << ": " << find.id << " is a round token";
    }
}

// A find taken goes whole: what its taking brings into sight (the necklace
// where the chest lay, the conch under the seaweed) is itself a find to
// take, never a piece of it left behind, such as an open lid.
TEST_F(SearchFindsContent, WhatATakenFindBringsIntoSightIsAFindToo) {
  const auto levels = search_levels();
  ASSERT_FALSE(levels.empty());
  for (const SearchLevel& level : levels)
    for (const Find& find : level.finds)
      for (const std::string& shown : find.shows) {
        EXPECT_NE(level.find(shown), nullptr) << level.level << ": " << find.id << " shows no item " << shown;
        EXPECT_TRUE(level.counted(shown)) << level.level << ": taking " << find.id << " leaves " << shown
                                          << " in sight, which no task counts";
      }
}

}  // namespace
