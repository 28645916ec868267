// The views of a level's static scene: buildings with their umbrellas and
// sprites, decors, and a beach's sprites, handed out through callbacks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/BuildingDescriptor.hpp"
#include "core/CampaignPlayer.hpp"
#include "core/DecorDescriptor.hpp"
#include "core/SpriteDescriptor.hpp"
#include "core/SpritesDescriptor.hpp"
#include "corva/kite/KitePropertyManager.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "gui/controllers/BuildingCommonProperty.hpp"
#include "gui/controllers/ObjRendererProperty.hpp"
#include "gui/desktop/BuildingsViewCreator.hpp"
#include "gui/desktop/DecorsViewCreator.hpp"
#include "gui/desktop/SpritesViewCreator.hpp"
#include "gui/desktop/level_assembly_fixture.hpp"
#include "gui/renderers/BuildingRenderer.hpp"
#include "gui/renderers/DecorRenderer.hpp"
#include "gui/renderers/SpriteRenderer.hpp"
#include "gui/renderers/UmbrellaRenderer.hpp"
#include "logic/Building.hpp"
#include "support/TempFolder.hpp"

namespace corva::tidewell::gui {
namespace {

using Point = math::Point2<int>;
using Renderers = std::vector<std::shared_ptr<BasicRenderer>>;

// One call of the obstacle callback, kept by value in order of arrival, so a test can match entry
// i with the i-th thing it gave the creator.
struct Obstacle {
  std::string path;
  bool mirrored;
  Point position;
};

// The towel mat lists one sprite of its own, named after the mat's look.
void give_towel_mat_a_sprite(const std::string& folder) {
  // Works on the raw text, where %animation_n% is still a literal placeholder. The attribute must
  // occur exactly as spelled: otherwise both finds yield npos and replace throws
  // std::out_of_range.
  const std::string path = folder + "/xml/buildings.xml";
  std::string text = test_support::read_file(path);
  const std::string mat = "animation_file=\"buildings/towel-mat-%animation_n%.a3d\"";
  const auto start = text.find(mat);
  // Starting from the attribute finds the close of the mat's own element, not of one listed before
  // it.
  const auto end = text.find("/>", start);
  // The two characters of the self-closing mark give way to an open tag, the child group and an
  // explicit end tag, so the document stays well formed. The count of 1 has to agree with the
  // single sprite listed.
  text.replace(end, 2,
               "><sprites n_sprites=\"1\"><sprite. animation_file=\"sprites/%building-animation%-flag.a3d\""
               " position=\"5; -20\"/></sprites></lounge.>");
  test_support::write_file(path, text);
}

// Records what the creators hand out. Neither list is cleared within a test, so a second create()
// appends to the first one's results, and the tests read repeated hand-outs from the growing size.
class ViewCreatorsTest : public desktop_test::LevelAssemblyTest {
 protected:
  ViewCreatorsTest() : LevelAssemblyTest(give_towel_mat_a_sprite) {}

  // Fits every creator that has these two setters; no common base is needed. Call it before
  // create(), as views handed out earlier are not recorded.
  template <class Creator>
  void listen(Creator& creator) {
    // The lambda holds the fixture by its address, so the creator must not call it once the
    // fixture is gone. The stored shared_ptr keeps the renderer alive after create() returns.
    creator.set_renderer_callback(
        [this](const std::shared_ptr<BasicRenderer>& renderer) { renderers.push_back(renderer); });
    creator.set_obstacle_callback([this](const std::string& path, bool mirrored, const Point& position) {
      obstacles.push_back({path, mirrored, position});
    });
  }

  std::shared_ptr<logic::Building> building(const std::string& id, logic::BuildingKind kind) {
    return std::make_shared<logic::Building>(kind, id, 0);
  }

  // Stores the look in the campaign for this beach. Call it before create() or
  // umbrella_skin_path(), whose file and node names depend on it; with nothing stored,
  // building_animation() gives -1.
  void choose_look(const std::string& building_id, int look) {
    sample.campaign()->set_building_animation(beach(), building_id, look);
  }

  // A renderer of a class derived from T counts as well, since the cast succeeds for it too.
  template <class T>
  int count_of() const {
    int count = 0;
    for (const auto& renderer : renderers) count += dynamic_cast<T*>(renderer.get()) != nullptr;
    return count;
  }

  // These are the owning references: a building has only weak links to its renderers, so lock() in
  // the tests succeeds because of this list.
  Renderers renderers;
  std::vector<Obstacle> obstacles;
};

TEST_F(ViewCreatorsTest, AnUmbrellaBuildingGetsItsRenderersOnceAndHandsThemOutAgain) {
  choose_look("towel-mat", 1);
  const auto mat = building("towel-mat", logic::building_lounge);
  BuildingsViewCreator creator(session());
  listen(creator);
  creator.create(&mat, 1, false);
  // Two, not three: the mat also lists a sprite, but the false given to create() leaves sprites
  // out. The building comes before its umbrella.
  ASSERT_EQ(renderers.size(), 2u);
  EXPECT_NE(dynamic_cast<BuildingRenderer*>(renderers[0].get()), nullptr);
  EXPECT_NE(dynamic_cast<UmbrellaRenderer*>(renderers[1].get()), nullptr);
  EXPECT_EQ(obj_renderer(*mat).lock(), renderers[0]);
  const auto property = building_common_property(*mat);
  EXPECT_EQ(property->umbrella_renderer().lock(), renderers[1]);
  EXPECT_EQ(mat->position(), math::to_point2f(property->position()));

  ASSERT_EQ(obstacles.size(), 1u);
  // The obstacle's name carries no look number although look 1 is chosen, unlike the obstacle of a
  // sprite named after the look.
  EXPECT_EQ(obstacles[0].path, "data/buildings/towel-mat-obstacle");
  EXPECT_FALSE(obstacles[0].mirrored);
  EXPECT_EQ(obstacles[0].position, obstacle_corner(property->bounds(), property->position()));

  // The same building again: the list grows from 2 to 4, but the new entries are the old pointers.
  // The renderers are found again through the building, while this list keeps them alive.
  creator.create(&mat, 1, false);
  ASSERT_EQ(renderers.size(), 4u);
  EXPECT_EQ(renderers[2], renderers[0]);
  EXPECT_EQ(renderers[3], renderers[1]);
  EXPECT_EQ(building_common_property(*mat), property);
}

// Looking for the booth's sprites must not add an empty group to the
// buildings document, which the property editor saves.
TEST_F(ViewCreatorsTest, ABuildingWithoutUmbrellaOrSpritesGetsOnlyItsRenderer) {
  const auto booth = building("changing-booth", logic::building_cloakroom);
  BuildingsViewCreator creator(session());
  listen(creator);
  // Sprites are asked for here, so the lookup that must leave the document unchanged really runs.
  creator.create(&booth, 1, true);
  EXPECT_EQ(count_of<BuildingRenderer>(), 1);
  EXPECT_EQ(count_of<UmbrellaRenderer>(), 0);
  EXPECT_EQ(count_of<SpriteRenderer>(), 0);
  const std::string sprites = session().building_descriptor("changing-booth")->path() + "/sprites";
  // A null result means that the group is still absent, not merely empty.
  EXPECT_EQ(kite::property_manager_registry()->properties_of("buildings")->find_properties(sprites), nullptr);
}

TEST_F(ViewCreatorsTest, TheUmbrellaNodeIsNamedAfterTheBuildingAndItsLook) {
  const auto& mat = *session().building_descriptor("towel-mat");
  choose_look("towel-mat", 2);
  EXPECT_EQ(umbrella_skin_path(session(), mat), "root/game/umbrellas/umbrella-towel-mat-2");
  // Two digits show that the whole number is written out, without padding or cutting.
  choose_look("towel-mat", 10);
  EXPECT_EQ(umbrella_skin_path(session(), mat), "root/game/umbrellas/umbrella-towel-mat-10");
  // The look is -1 here, and the separating dash before it makes two dashes in a row.
  EXPECT_EQ(umbrella_skin_path(session(), *session().building_descriptor("sun-bed-canopy")),
            "root/game/umbrellas/umbrella-sun-bed-canopy--1");
}

// A building bought with no look stored (as purchases are) showed nothing:
// its file and its umbrella named look -1.
TEST_F(ViewCreatorsTest, ABuildingOfSeveralLooksWithoutAStoredLookShowsItsFirst) {
  const auto chair = building("deck-chair", logic::building_lounge);
  // Guards the premise: if the sample campaign stored a look for the chair, the expected 0 would
  // say nothing about the fallback.
  ASSERT_EQ(sample.campaign()->building_animation(beach(), "deck-chair"), -1);
  EXPECT_EQ(umbrella_skin_path(session(), *session().building_descriptor("deck-chair")),
            "root/game/umbrellas/umbrella-deck-chair-0");
  BuildingsViewCreator creator(session());
  listen(creator);
  creator.create(&chair, 1, false);
  EXPECT_EQ(building_common_property(*chair)->animation_path(), "buildings/deck-chair-0.a3d");
  EXPECT_EQ(obstacles.size(), 1u);
}

TEST_F(ViewCreatorsTest, ABuildingsSpritesAreMadeAtTheirOwnPlaceThenMovedWithTheBuilding) {
  choose_look("towel-mat", 2);
  const auto mat = building("towel-mat", logic::building_lounge);
  BuildingsViewCreator creator(session());
  listen(creator);
  // Taken before create(), so that the lines logged by it are in the text checked below.
  const session_test::LogTail log;
  creator.create(&mat, 1, true);
  ASSERT_EQ(count_of<SpriteRenderer>(), 1);
  // Entry 0 is the mat's own obstacle, entry 1 its sprite's.
  ASSERT_EQ(obstacles.size(), 2u);
  // With look 2, %building-animation% in the sprite's file name becomes towel-mat-2.
  EXPECT_EQ(obstacles[1].path, "data/sprites/towel-mat-2-flag-obstacle");
  // The sprite has no picture here: its box is empty, its corner its place.
  EXPECT_EQ(obstacles[1].position, (Point{5, -20}));
  const Point placed = building_common_property(*mat)->position();
  // The renderer has moved with the building while the obstacle above was reported at the unmoved
  // place. For a building at (200, 300) the sprite sorts at (205, 280). back() relies on sprites
  // being handed out after the building and umbrella.
  EXPECT_EQ(renderers.back()->sort_point(), (Point{placed.x + 5, placed.y - 20}));
  EXPECT_NE(log.text().find("Create sprite creator for buildings: root/buildings/lounge.00001"), std::string::npos);
  EXPECT_NE(log.text().find("BuildingsViewCreator had created in "), std::string::npos);
}

TEST_F(ViewCreatorsTest, WithoutSpritesNoSpriteHolderIsRead) {
  const auto mat = building("towel-mat", logic::building_lounge);
  BuildingsViewCreator creator(session());
  listen(creator);
  const session_test::LogTail log;
  creator.create(&mat, 1, false);
  EXPECT_EQ(count_of<SpriteRenderer>(), 0);
  // The count alone could be 0 even if the sprites had been read and dropped; the absent log line
  // shows that the reading never began.
  EXPECT_EQ(log.text().find("Create sprite creator"), std::string::npos);
}

TEST_F(ViewCreatorsTest, WithoutCallbacksTheViewsStillHangOnTheBuilding) {
  const auto mat = building("towel-mat", logic::building_lounge);
  BuildingsViewCreator creator(session());
  // Neither setter was called, so create() has to cope with both callbacks unset, sprites
  // included.
  creator.create(&mat, 1, true);
  // Nobody keeps the renderers, so the weak links to them have expired.
  EXPECT_NE(obj_renderer_property(*mat), nullptr);
  EXPECT_NE(building_common_property(*mat), nullptr);
}

TEST_F(ViewCreatorsTest, EachBoughtDecorGetsARendererAndItsObstacle) {
  std::vector<std::shared_ptr<core::DecorDescriptor>> decors;
  session().bought_decors(beach(), decors);
  // An empty list would let the loop below pass without comparing anything.
  ASSERT_FALSE(decors.empty());
  DecorsViewCreator creator;
  listen(creator);
  creator.create(decors.data(), static_cast<int>(decors.size()));
  ASSERT_EQ(count_of<DecorRenderer>(), static_cast<int>(decors.size()));
  ASSERT_EQ(obstacles.size(), decors.size());
  // Obstacles arrive in the order of the decors, so one index serves both lists.
  for (std::size_t i = 0; i < decors.size(); ++i) {
    EXPECT_EQ(obstacles[i].path, "data/" + decors[i]->obstacle_file());
    EXPECT_EQ(obstacles[i].mirrored, decors[i]->mirrored());
    EXPECT_EQ(obstacles[i].position, obstacle_corner(decors[i]->bounds(), decors[i]->position_ref()));
  }
}

TEST_F(ViewCreatorsTest, EveryReadOfTheSpriteCountMakesTheBeachsSpriteViewsAgain) {
  const auto sprites = session().sprites_descriptor(beach());
  SpritesViewCreator creator(sprites);
  listen(creator);
  creator.create();
  const int count = sprites->n_sprites();
  ASSERT_GT(count, 0);
  EXPECT_EQ(count_of<SpriteRenderer>(), count);
  ASSERT_EQ(obstacles.size(), static_cast<std::size_t>(count));
  const auto first = sprites->sprite_descriptor(0);
  EXPECT_EQ(obstacles[0].path, "data/" + first->obstacle_file());
  EXPECT_EQ(obstacles[0].position, obstacle_corner(first->bounds(), first->position()));
  creator.create();
  // The second create() adds a full set to the first: with 3 sprites the list goes from 3 to 6.
  // Only the number is checked, not whether the objects differ.
  EXPECT_EQ(count_of<SpriteRenderer>(), 2 * count);
}

// The session keeps a beach's sprites list beyond the level that showed it:
// the list's later reads must not reach a creator that is gone.
TEST_F(ViewCreatorsTest, ASpritesListOutlivingItsCreatorMakesNoMoreViews) {
  const auto sprites = session().sprites_descriptor(beach());
  {
    // The inner block ends the creator's life while the list lives on outside it.
    SpritesViewCreator creator(sprites);
    listen(creator);
    creator.create();
  }
  // Counted after the creator is gone, so any later growth can only come from the reload. The
  // callback writes to the fixture, which still exists, so a stray call would show here.
  const std::size_t made = renderers.size();
  sprites->load();
  EXPECT_EQ(renderers.size(), made);
}

}  // namespace
}  // namespace corva::tidewell::gui
