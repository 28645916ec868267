// Items leaving the level: the strip where an item vanished from the
// desktop's items, and a found item's picture flying off and fading.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../characters/loader_fixture.hpp"
#include "corva/kite/KitePropertyHolder.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "gui/controllers/ItemVisualProperty.hpp"
#include "gui/renderers/ItemTakenRenderer.hpp"
#include "gui/renderers/ItemsRemovalAnimationRenderer.hpp"
#include "logic/Item.hpp"
#include "logic/ItemSystem.hpp"
#include "logic/customers_fixture.hpp"

namespace corva::tidewell::gui {
namespace {

// Strips for "can" and "cup"; none for "bottle".
const std::string effects_skin =
    "<effects><items-disappearing><can path=\"Strips/can\" play_time=\"0.5\"/>"
    "<cup path=\"Strips/cup\" play_time=\"0.3\"/></items-disappearing></effects>";

std::shared_ptr<logic::Item> item_with_picture(const std::string& picture, float x = 0.0f, float y = 0.0f) {
  auto item = customers_test::make_item("trash");
  add_item_visual_property(item, picture);
  item->set_position(x, y);
  return item;
}

class ItemTakenEffectRemovalTest : public loader_test::LoaderTest {
 protected:
  ItemTakenEffectRemovalTest() : LoaderTest(effects_skin) {
    registry.get().load(kite::common_property_manager_id, folder.path() + "/skin-properties.xml");
  }

  std::shared_ptr<logic::ItemSystem> items = std::make_shared<logic::ItemSystem>();
  ItemsRemovalAnimationRenderer removal{items};
};

// Items there at the first update are taken as they are; only vanishing
// starts strips, each item by its picture's, in the order they lay.
TEST_F(ItemTakenEffectRemovalTest, VanishedItemsPlayTheirPicturesStrips) {
  const auto can = item_with_picture("can", 10.4f, 20.6f), cup = item_with_picture("cup");
  const auto bottle = item_with_picture("bottle");
  items->add(can);
  items->add(bottle);
  items->add(cup);
  removal.update(0.1f);
  EXPECT_EQ(removal.effect_count(), 0);
  items->remove(cup);
  items->remove(bottle);
  items->remove(can);
  removal.update(0.1f);
  EXPECT_EQ(removal.effect_count(), 2) << "the bottle has no strip";
  removal.update(0.3f);
  EXPECT_EQ(removal.effect_count(), 1) << "the cup's 0.3 s are up";
  removal.update(0.2f);
  EXPECT_EQ(removal.effect_count(), 0);
}

TEST_F(ItemTakenEffectRemovalTest, OneItemGoingAndOneComingInAFrameStartsNothing) {
  const auto can = item_with_picture("can");
  items->add(can);
  removal.update(0.1f);
  items->remove(can);
  items->add(item_with_picture("cup"));
  removal.update(0.1f);
  EXPECT_EQ(removal.effect_count(), 0);
  // The snapshot still follows: the cup going later has its strip.
  items->remove(*items->begin());
  removal.update(0.1f);
  EXPECT_EQ(removal.effect_count(), 1);
}

// A picture without frames, an item without a picture: nothing plays and
// nothing stays behind.
TEST_F(ItemTakenEffectRemovalTest, ItemsWithoutAPictureGoQuietly) {
  const auto bare = customers_test::make_item("trash");
  items->add(bare);
  removal.update(0.1f);
  items->remove(bare);
  removal.update(0.1f);
  EXPECT_EQ(removal.effect_count(), 0);
}

// The level's callbacks hold items weakly and take an item off the level
// for gone as soon as nobody holds it: the renderer is not one who does.
TEST_F(ItemTakenEffectRemovalTest, KeepsNoVanishedItemAlive) {
  auto can = item_with_picture("can");
  const std::weak_ptr<logic::Item> watched_can = can;
  items->add(can);
  can.reset();
  removal.update(0.1f);
  items->remove_unretained();
  EXPECT_TRUE(watched_can.expired());
  removal.update(0.1f);
  EXPECT_EQ(removal.effect_count(), 1) << "its strip plays all the same";
}

// A play time missing from a strip's settings shows when the strip is
// prepared (at the level's start), not when the item vanishes.
TEST_F(ItemTakenEffectRemovalTest, AStripIsReadWhenPrepared) {
  kite::KitePropertyHolder(std::string("root/effects/items-disappearing/bad"), kite::common_property_manager_id)
      .value_text("path", "Strips/bad");
  EXPECT_ANY_THROW(removal.prepare("bad"));
  EXPECT_NO_THROW(removal.prepare("can"));
}

class ItemTakenEffectTest : public loader_test::LoaderTest {
 protected:
  ItemTakenEffectTest() {
    registry.get().load(kite::common_property_manager_id, folder.path() + "/skin-properties.xml");
  }

  void settings(const std::string& speed, const std::string& accel, const std::string& alpha_speed) {
    kite::KitePropertyHolder holder(std::string("root/game/item-taken-renderer"), kite::common_property_manager_id);
    holder.value_text("speed", speed);
    holder.value_text("accel", accel);
    holder.value_text("alpha_speed", alpha_speed);
  }

  std::shared_ptr<logic::Item> item = item_with_picture("cup", 100.0f, 300.0f);
};

TEST_F(ItemTakenEffectTest, RisesFadesAndFinishes) {
  settings("0; -100", "0; 0", "-2");
  ItemTakenRenderer taken(item);
  for (int step = 0; step < 3; ++step) taken.update(0.125f);
  EXPECT_FLOAT_EQ(taken.position().y, 262.5f);
  EXPECT_FLOAT_EQ(taken.position().x, 100.0f);
  EXPECT_FLOAT_EQ(taken.alpha(), 0.25f);
  EXPECT_FALSE(taken.is_finished());
  taken.update(0.125f);
  EXPECT_TRUE(taken.is_finished());
  EXPECT_EQ(taken.alpha(), 0.0f);
  EXPECT_EQ(taken.sort_point(), (math::Point2<int>{100, 300})) << "where the item lies, not where it flies";
}

TEST_F(ItemTakenEffectTest, SpeedsUpByItsAcceleration) {
  settings("0; 0", "0; -200", "-1");
  ItemTakenRenderer taken(item);
  taken.update(0.5f);
  EXPECT_NEAR(taken.position().y, 300.0f - 0.5f * 100.0f, 1e-3f) << "the new speed moves it at once";
}

// With the default fading speed (1, which only brightens) the picture used
// to fly for good; it now ends after a few seconds like any effect.
TEST_F(ItemTakenEffectTest, APictureThatNeverFadesStillFinishes) {
  ItemTakenRenderer taken(item);
  taken.update(1.0f);
  EXPECT_EQ(taken.alpha(), 1.0f);
  EXPECT_FALSE(taken.is_finished());
  for (int second = 0; second < 5; ++second) taken.update(1.0f);
  EXPECT_TRUE(taken.is_finished());
}

}  // namespace
}  // namespace corva::tidewell::gui
