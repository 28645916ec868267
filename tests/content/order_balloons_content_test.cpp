// The balloons of serving as the game draws them from the generated content:
// the seller's balloon with one, two and three items, and customers' order
// balloons with their waiting bars once their burst has played (golden
// pictures).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/data_paths.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "engine/Graphics.hpp"
#include "engine/KiteAppBase.hpp"
#include "engine/MemoryImage.hpp"
#include "engine/WidgetManager.hpp"
#include "engine/engine_test_support.hpp"
#include "engine/rasteriser/Rasteriser.hpp"
#include "gamedata/gamedata_test_support.hpp"
#include "gui/characters/loader_fixture.hpp"
#include "gui/controllers/ItemVisualProperty.hpp"
#include "gui/controls/CustomerOrderControl.hpp"
#include "gui/controls/SubjectItemsTooltipControl.hpp"
#include "gui/renderers/ProgressBarSpot.hpp"
#include "logic/Customer.hpp"
#include "logic/CustomerOrder.hpp"
#include "logic/Item.hpp"
#include "logic/ItemKind.hpp"
#include "logic/Subject.hpp"
#include "session/sample_session.hpp"
#include "support/GoldenPicture.hpp"

namespace {

namespace gui = corva::tidewell::gui;
namespace logic = corva::tidewell::logic;

// The skins name their files from the data folder under the current one.
class GeneratedData {
 public:
  GeneratedData() : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(GENERATED_CONTENT_DIR);
    corva::tidewell::core::set_data_folder("data");
  }
  ~GeneratedData() {
    corva::tidewell::core::set_data_folder("");
    std::filesystem::current_path(previous_);
  }

 private:
  std::filesystem::path previous_;
};

class BalloonPictures : public ::testing::Test {
 protected:
  // A clear picture of the size with each control drawn at its place.
  test_support::RgbaPicture draw(int width, int height,
                                        const std::vector<std::pair<corva::kite::Control*, int>>& controls) {
    Kite::MemoryImage canvas;
    canvas.Create(width, height);
    Kite::Graphics graphics(&canvas);
    for (const auto& [control, x] : controls) {
      app.widgetManager->AddWidget(&control->widget());
      control->draw_into(graphics, x, 0);
    }
    return test_support::PictureFromArgb(canvas.GetBits(), width, height);
  }

  // The pictures' common height is a configuration value.
  // The bars' places are editable properties of the common skin; the bars
  // are drawn by the rasteriser, which the display sets up in the game.
  BalloonPictures() {
    session_test::reset_configuration();
    Kite::InitRasterTable();
    registry.get().load(corva::kite::common_property_manager_id, std::string(CORAL_CONTENT_DIR) + "/xml/properties.xml");
  }

  engine_test::ScopedPakInterface paks;
  gamedata_test::ScopedRegistry registry;
  Kite::KiteAppBase app;
  GeneratedData data;
  loader_test::Skins skins{std::string(CORAL_CONTENT_DIR) + "/xml/properties.xml"};
};

std::shared_ptr<logic::Subject> carrying(const std::vector<std::string>& names) {
  auto seller = std::make_shared<logic::Subject>();
  for (const std::string& name : names) {
    auto item = std::make_shared<logic::Item>(name);
    gui::add_item_visual_property(item);
    seller->items().add(item);
  }
  return seller;
}

TEST_F(BalloonPictures, TheSellersBalloonWithOneTwoAndThreeItems) {
  const auto one = carrying({"juice"});
  const auto two = carrying({"ice-cream", "rubber-ring"});
  const auto three = carrying({"cocktail", "sandwich", "mineral-water"});
  std::vector<std::unique_ptr<gui::SubjectItemsTooltipControl>> balloons;
  for (const auto& seller : {one, two, three}) {
    balloons.push_back(std::make_unique<gui::SubjectItemsTooltipControl>(seller, "root/game/seller/items-balloon"));
    balloons.back()->update(0.02f);
  }
  ASSERT_EQ(balloons[2]->picture_boxes().size(), 3u);
  const auto picture = draw(380, 64, {{balloons[0].get(), 0}, {balloons[1].get(), 70}, {balloons[2].get(), 230}});
  EXPECT_EQ(test_support::CompareWithGolden("content", "balloons-carried-items", picture), "");
}

std::shared_ptr<logic::Customer> waiting_for(const std::string& tag, float patience_spent) {
  auto customer = std::make_shared<logic::Customer>(logic::CustomerKind(0));
  customer->set_waiting_time(10.0f);
  customer->add_patience(-10.0f * patience_spent);
  logic::CustomerRequestTags tags;
  tags.add_tag(tag);
  logic::CustomerOrder order(3);
  order.add_request(logic::CustomerRequest(tags));
  customer->set_order(order);
  return customer;
}

// Matched and selected with its rays; not matched at half patience; nearly
// out of patience, its bar at the last stage.
TEST_F(BalloonPictures, CustomersOrdersOnceTheyHaveComeUpWithTheirWaitingBars) {
  const auto fresh = waiting_for("ice-cream", 0.0f);
  const auto half = waiting_for("juice", 0.5f);
  const auto late = waiting_for("rubber-ring", 0.8f);
  gui::CustomerOrderControl matched(fresh);
  gui::CustomerOrderControl waiting(half);
  gui::CustomerOrderControl impatient(late);
  for (auto* balloon : {&matched, &waiting, &impatient}) {
    balloon->set_dimensions(gui::CustomerOrderControl::skin_dimensions());
    balloon->set_visible(true);
    for (int step = 0; step < 20; ++step) balloon->update(0.02f);
  }
  matched.set_matched(true);
  matched.click();
  EXPECT_EQ(impatient.waiting_progress().current_effect(), 2);
  const auto picture = draw(300, 96, {{&matched, 0}, {&waiting, 100}, {&impatient, 200}});
  EXPECT_EQ(test_support::CompareWithGolden("content", "balloons-order", picture), "");
}

// Every kind an order may ask for has its rays and its faded picture, and so
// has every numbered article of the shops.
TEST_F(BalloonPictures, EveryItemHasItsRaysAndItsFadedPicture) {
  corva::kite::Skin& common = *corva::kite::properties_skin();
  corva::kite::Skin& language = *corva::kite::skin();
  for (int kind = 0; kind < logic::item_kind_count; ++kind) {
    const std::string name = logic::name_of(logic::ItemKind(kind));
    EXPECT_TRUE(common.node_image("root/game/customer-order-control/rays/" + name)) << name;
    EXPECT_TRUE(language.get_image(corva::tidewell::core::data_path("Gui/Items/NotMatched/" + name))) << name;
  }
  for (const std::string shop : {"souvenir", "toy"}) {
    const int articles = common.float_value("root/game/buildings/" + shop, "n_images");
    for (int number = 0; number < articles; ++number) {
      const std::string article = shop + (number < 10 ? "_0" : "_") + std::to_string(number);
      EXPECT_TRUE(language.get_image(corva::tidewell::core::data_path("Gui/Items/NotMatched/" + article))) << article;
    }
  }
}

}  // namespace
