// The editor's holders of decors and sprites: dragging stores the position in
// the record's own node, which moves the record and is saved with its
// document; the frame comes from the record's render.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/DecorDescriptor.hpp"
#include "core/DecorsDescriptor.hpp"
#include "core/ItemPropertyHolder.hpp"
#include "core/SpriteDescriptor.hpp"
#include "core/SpritesDescriptor.hpp"
#include "corva/kite/KiteVisualHoldersManager.hpp"
#include "corva/kite/RectanglePropertyHolderBase.hpp"
#include "gamedata/animation_doubles.hpp"
#include "gamedata/catalogue_fixture.hpp"
#include "logic/Obj.hpp"

namespace {

using corva::kite::KiteVisualHoldersManager;
using corva::kite::RectanglePropertyHolderBase;
using corva::tidewell::core::DecorDescriptor;
using corva::tidewell::core::DecorsDescriptor;
using corva::tidewell::core::ItemPropertyHolder;
using corva::tidewell::core::SpritesDescriptor;
using gamedata_test::CatalogueTest;
using gamedata_test::ScopedAnimationLoader;
using testing::_;
using Point = corva::math::Point2<int>;
using Dimensions = corva::math::Dimensions2<int>;

// The visual editor is installed before anything loads, so that every
// holder registers with it in loading order.
class DescriptorHolders : public CatalogueTest {
 protected:
  // The constructor body runs once `editor` is built, and the destructor body runs before it is
  // destroyed, so the published pointer never outlives the editor. A derived fixture's members go
  // earlier still, while the editor is installed.
  DescriptorHolders() { KiteVisualHoldersManager::set_instance(&editor); }
  ~DescriptorHolders() override { KiteVisualHoldersManager::set_instance(nullptr); }

  // The index follows registration order. EXPECT_LT reports a bad index without stopping the test,
  // and `at` then throws instead of reading past the end.
  RectanglePropertyHolderBase& holder(std::size_t index) {
    EXPECT_LT(index, editor.holders().size());
    return *editor.holders().at(index);
  }

  // The document's file as its manager saves it when the registry goes.
  std::string saved_document(const std::string& id) {
    // Dropping the registry is what makes the manager write its file, so a test calls this last,
    // when it needs no more property lookups. The name is built from the current `documents`
    // number, so the id must be that of the document added last.
    registry.reset();
    return test_support::read_file(folder.file("documents/" + id + "-" + std::to_string(documents) + ".xml"));
  }

  KiteVisualHoldersManager editor;
  ScopedAnimationLoader animations;
};

// The text "10; 20" reads as Point(10, 20). The node written as "decor." is known as
// "decor.00001", and the holder takes that full path as its name.
TEST_F(DescriptorHolders, DraggingADecorMovesItAndItsDocumentKeepsThePosition) {
  add_document("decors", R"(<decors><decor. id="arch" group="g" position="10; 20"/></decors>)");
  DecorsDescriptor catalogue;
  ASSERT_TRUE(catalogue.load());
  const DecorDescriptor& arch = *catalogue.decor("arch");
  ASSERT_EQ(editor.holders().size(), 1u);
  RectanglePropertyHolderBase& arch_holder = holder(0);
  EXPECT_EQ(arch_holder.name(), "root/decors/decor.00001");
  EXPECT_TRUE(arch_holder.is_selectable());
  EXPECT_EQ(arch_holder.position(), Point(10, 20));

  // One write has to show in three places: the record's position, the holder's own reading and the
  // text in the saved file.
  arch_holder.set_position({30, 40});
  EXPECT_EQ(arch.position_ref(), Point(30, 40));
  EXPECT_EQ(arch_holder.position(), Point(30, 40));
  EXPECT_NE(saved_document("decors").find("position=\"30; 40\""), std::string::npos);
}

// The corners are truncated before they are subtracted: (1.9, -2.7) gives (1, -2), (10.5, 20.99)
// gives (10, 20), and the size is 10 - 1 = 9 by 20 + 2 = 22. Subtracting first would give 8.6 by
// 23.69, so the expected 9 by 22 tells the two orders apart.
TEST_F(DescriptorHolders, ADecorsFrameIsItsRenderBoxAndAskingForItMakesTheRender) {
  add_document("decors", R"(<decors><decor. id="arch" group="g" animation_file="arch.a3d"/></decors>)");
  DecorsDescriptor catalogue;
  ASSERT_TRUE(catalogue.load());
  // Set before the first question about the frame. The single call allowed means that all the
  // readings below, and the final `animation()`, share one render.
  EXPECT_CALL(*animations.loader, load_render(_)).Times(1);

  // The default box (1.9, -2.7) to (10.5, 20.99), truncated toward zero.
  EXPECT_EQ(holder(0).dimensions(), Dimensions(9, 22));
  EXPECT_EQ(holder(0).screen_position(), Point(1, -2));
  // A frame cannot be resized through the holder: the call is accepted and the size stays that of
  // the render.
  holder(0).set_dimensions({100, 100});
  EXPECT_EQ(holder(0).dimensions(), Dimensions(9, 22));
  EXPECT_NE(catalogue.decor("arch")->animation(), nullptr);
}

TEST_F(DescriptorHolders, AHolderLeftInACopyOfADestroyedDecorNoLongerReachesIt) {
  add_document("decors", R"(<decors><decor. id="arch" group="g" position="10; 20"/></decors>)");
  // Declared outside the block so that it outlives `original`. The copy shares the holder that was
  // made for `original`, and that holder does not switch over to the copy.
  DecorDescriptor copy;
  {
    DecorDescriptor original("root/decors/decor.00001");
    original.animation();
    copy = original;
  }
  ASSERT_EQ(editor.holders().size(), 1u) << "the copy keeps the holder";
  // With its decor gone the holder cannot be picked and reports an empty frame at the origin, yet
  // the position still reads (10, 20), because it comes from the document's node and not from the
  // decor.
  EXPECT_FALSE(holder(0).is_selectable());
  EXPECT_EQ(holder(0).dimensions(), Dimensions(0, 0));
  EXPECT_EQ(holder(0).screen_position(), Point(0, 0));
  EXPECT_EQ(holder(0).position(), Point(10, 20));
}

TEST_F(DescriptorHolders, DraggingAnItemMovesItsSceneObjectAtOnceAndItsFrameStandsWhereTheObjectStands) {
  add_document("items", R"(<scene><item position="1; 2"/></scene>)");
  auto object = std::make_shared<corva::tidewell::logic::Obj>();
  // Built directly, without a catalogue: the holder registers itself with the editor, and its
  // frame size is the {16, 8} given here.
  ItemPropertyHolder item(object, {16, 8}, "root/scene/item", "items");
  EXPECT_EQ(editor.holders().size(), 1u);
  EXPECT_EQ(item.position(), Point(1, 2));

  // The new position goes both to the node, as the text "30; 40", and to the scene object, as
  // floats. The new size is ignored, so the frame stays 16 by 8.
  item.set_position({30, 40});
  item.set_dimensions({1, 1});
  EXPECT_EQ(property("items", "root/scene/item", "position")->value(), "30; 40");
  EXPECT_EQ(object->position(), (corva::math::Point2<float>(30.0f, 40.0f)));
  EXPECT_EQ(item.screen_position(), Point(30, 40));
  EXPECT_EQ(item.dimensions(), Dimensions(16, 8));
  EXPECT_TRUE(item.is_selectable());

  // Rounded half away from zero.
  object->set_position(-2.5f, 2.5f);
  // The object was moved without the holder, and the screen position follows it. Truncation would
  // give (-2, 2) here, so this rounding differs from that of a decor's frame.
  EXPECT_EQ(item.screen_position(), Point(-3, 3));
}

class SpriteHolders : public DescriptorHolders {
 protected:
  // Registers the scene before building the list that reads it. The returned reference is good
  // until the next call, which replaces `list`.
  SpritesDescriptor& loaded(const std::string& sprites, int count) {
    add_document("scene", "<scene><sprites n_sprites=\"" + std::to_string(count) + "\">" + sprites +
                              "</sprites></scene>");
    list = std::make_unique<SpritesDescriptor>("scene", "root/scene/sprites",
                                               corva::tidewell::core::SpriteSubstitutions{});
    EXPECT_TRUE(list->load());
    return *list;
  }

  // As a member of the derived fixture it is destroyed before the base fixture uninstalls the
  // editor.
  std::unique_ptr<SpritesDescriptor> list;
};

// Sprites 1 and 3 count as not static, the third because the attribute is missing. The text "0"
// does not mean false here: sprite 4 behaves like the static one.
TEST_F(SpriteHolders, OnlyASpriteThatIsNotStaticCanBePickedAndOnlyWhileEditable) {
  loaded(R"(<sprite. static="false"/><sprite. static="true"/><sprite./><sprite. static="0"/>)", 4);
  ASSERT_EQ(editor.holders().size(), 4u);
  enum Editing { as_loaded, editable, not_editable };
  struct Case {
    Editing editing;
    std::vector<bool> selectable;
  };
  const std::vector<Case> cases = {
      {as_loaded, {false, false, false, false}},
      {editable, {true, false, true, false}},
      {not_editable, {false, false, false, false}},
  };
  for (const Case& c : cases) {
    // The first case skips the call to check the state straight after loading. The flag set by one
    // case stays until the next, so the cases must keep this order.
    if (c.editing != as_loaded) list->set_editable(c.editing == editable);
    for (std::size_t n = 0; n < c.selectable.size(); ++n) {
      EXPECT_EQ(holder(n).is_selectable(), c.selectable[n]) << "editing " << c.editing << ", sprite " << n + 1;
    }
  }
  // The list was last set not editable, so this opens one sprite by itself; sprite 3, which is not
  // static either, stays closed.
  list->sprite_descriptor(0)->set_editable(true);
  EXPECT_TRUE(holder(0).is_selectable());
  EXPECT_FALSE(holder(2).is_selectable());

  // Changing the count rebuilds the list: the four old holders leave the editor, and the flag set
  // on the old first sprite is not carried over.
  edit("scene", "root/scene/sprites", "n_sprites", "1");
  ASSERT_EQ(editor.holders().size(), 1u) << "the rebuilt list's sprite alone";
  EXPECT_FALSE(holder(0).is_selectable()) << "a new sprite starts not editable";
}

TEST_F(SpriteHolders, DraggingASpriteStoresItsOwnPositionWhichMovesItWithTheListsOffset) {
  loaded(R"(<sprite. position="1; 2" animation_file="gull.a3d"/><sprite. position="3; 4"/>)", 2);
  // The offset is added when the sprite reports its position and is not part of what the holder
  // stores: (30, 40) plus (10, 5) gives (40, 45), while the holder still reads (30, 40).
  list->set_offset({10, 5});
  const auto gull = list->sprite_descriptor(0);
  RectanglePropertyHolderBase& gull_holder = holder(0);
  EXPECT_EQ(gull_holder.position(), Point(1, 2));
  EXPECT_EQ(gull_holder.dimensions(), Dimensions(9, 22));
  // The frame's corner is that of the render box, so neither the sprite's position nor the offset
  // is added to it.
  EXPECT_EQ(gull_holder.screen_position(), Point(1, -2));

  gull_holder.set_position({30, 40});
  gull_holder.set_dimensions({1, 1});
  EXPECT_EQ(gull->position(), Point(40, 45));
  EXPECT_EQ(gull_holder.position(), Point(30, 40));
  EXPECT_EQ(gull_holder.dimensions(), Dimensions(9, 22));

  // A sprite without render has an empty frame, and never makes one.
  EXPECT_CALL(*animations.loader, load_render(_)).Times(0);
  EXPECT_EQ(holder(1).dimensions(), Dimensions(0, 0));
  EXPECT_EQ(holder(1).screen_position(), Point(0, 0));

  EXPECT_NE(saved_document("scene").find("position=\"30; 40\""), std::string::npos);
}

}  // namespace
