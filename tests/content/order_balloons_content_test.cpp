// The balloons of serving as the game draws them from the generated content:
// the seller's balloon with one, two and three items, and customers' order
// balloons with their waiting bars once their burst has played (golden
// pictures).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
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
#include "content_test_support.hpp"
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

std::shared_ptr<logic::Customer> waiting_for(const std::string& tag, float patience_spent,
                                             const std::string& article = "") {
  auto customer = std::make_shared<logic::Customer>(logic::CustomerKind(0));
  customer->set_waiting_time(10.0f);
  customer->add_patience(-10.0f * patience_spent);
  logic::CustomerRequestTags tags;
  tags.add_tag(tag);
  tags.set_item_id(article);
  logic::CustomerOrder order(3);
  order.add_request(logic::CustomerRequest(tags));
  customer->set_order(order);
  return customer;
}

// Matched and selected with its rays; not matched at half patience; nearly
// out of patience, its bar at the last stage; a souvenir and a toy not yet
// held, each showing the very article wanted.
TEST_F(BalloonPictures, CustomersOrdersOnceTheyHaveComeUpWithTheirWaitingBars) {
  const auto fresh = waiting_for("ice-cream", 0.0f);
  const auto half = waiting_for("juice", 0.5f);
  const auto late = waiting_for("rubber-ring", 0.8f);
  gui::CustomerOrderControl matched(fresh);
  gui::CustomerOrderControl waiting(half);
  gui::CustomerOrderControl impatient(late);
  const auto shell = waiting_for("souvenir", 0.2f, "souvenir_03");
  const auto bucket = waiting_for("toy", 0.2f, "toy_05");
  gui::CustomerOrderControl souvenir(shell);
  gui::CustomerOrderControl toy(bucket);
  for (auto* balloon : {&matched, &waiting, &impatient, &souvenir, &toy}) {
    balloon->set_dimensions(gui::CustomerOrderControl::skin_dimensions());
    balloon->set_visible(true);
    for (int step = 0; step < 20; ++step) balloon->update(0.02f);
  }
  matched.set_matched(true);
  matched.click();
  EXPECT_EQ(impatient.waiting_progress().current_effect(), 2);
  const auto picture =
      draw(500, 96, {{&matched, 0}, {&waiting, 100}, {&impatient, 200}, {&souvenir, 300}, {&toy, 400}});
  EXPECT_EQ(test_support::CompareWithGolden("content", "balloons-order", picture), "");
}

// The ids an order may name: every kind but litter, and for the shops each
// numbered article rather than the shop's kind, as an order asks for one.
std::vector<std::string> orderable_ids(corva::kite::Skin& common) {
  std::vector<std::string> ids;
  for (int kind = 0; kind < logic::item_kind_count; ++kind) {
    const std::string name = logic::name_of(logic::ItemKind(kind));
    if (name == "trash" || name == "souvenir" || name == "toy") continue;
    ids.push_back(name);
  }
  for (const std::string shop : {"souvenir", "toy"}) {
    const int articles = common.float_value("root/game/buildings/" + shop, "n_images");
    for (int number = 0; number < articles; ++number)
      ids.push_back(shop + (number < 10 ? "_0" : "_") + std::to_string(number));
  }
  return ids;
}

// The share of a 64 x 64 box in which two faded pictures, as they show over
// the balloon's white, differ enough for an eye to tell.
double visibly_different_share(Kite::MemoryImage& a, Kite::MemoryImage& b) {
  const auto over_white = [](std::uint32_t argb, int shift) {
    const int alpha = argb >> 24, channel = (argb >> shift) & 0xFF;
    return (channel * alpha + 255 * (255 - alpha)) / 255;
  };
  const int pixels = a.GetWidth() * a.GetHeight();
  int differing = 0;
  for (int i = 0; i < pixels; ++i) {
    for (const int shift : {0, 8, 16}) {
      if (std::abs(over_white(a.GetBits()[i], shift) - over_white(b.GetBits()[i], shift)) >= 12) {
        ++differing;
        break;
      }
    }
  }
  return double(differing) / pixels;
}

// Every kind has its rays; every id an order may name has a faded picture of
// its own, so a waiting guest shows which article it wants before the seller
// holds one.
TEST_F(BalloonPictures, EveryOrderableItemHasItsRaysAndAFadedPictureOfItsOwn) {
  corva::kite::Skin& common = *corva::kite::properties_skin();
  for (int kind = 0; kind < logic::item_kind_count; ++kind) {
    const std::string name = logic::name_of(logic::ItemKind(kind));
    EXPECT_TRUE(common.node_image("root/game/customer-order-control/rays/" + name)) << name;
  }
  const std::vector<std::string> ids = orderable_ids(common);
  std::vector<std::unique_ptr<Kite::MemoryImage>> pictures;
  for (const std::string& id : ids) {
    const std::string file = "Gui/Items/NotMatched/" + id;
    EXPECT_TRUE(corva::kite::skin()->get_image(corva::tidewell::core::data_path(file))) << id;
    pictures.emplace_back(content_test::decode_picture("data/" + file + ".png"));
    ASSERT_TRUE(pictures.back()) << id;
  }
  for (std::size_t i = 0; i < ids.size(); ++i) {
    for (std::size_t j = i + 1; j < ids.size(); ++j) {
      ASSERT_EQ(pictures[i]->GetWidth(), pictures[j]->GetWidth());
      ASSERT_EQ(pictures[i]->GetHeight(), pictures[j]->GetHeight());
      EXPECT_GT(visibly_different_share(*pictures[i], *pictures[j]), 0.02) << ids[i] << " and " << ids[j];
    }
  }
}

}  // namespace
