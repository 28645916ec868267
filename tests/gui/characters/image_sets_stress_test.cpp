// Background loading on worker threads under a rough sequence of requests:
// loads and reloads of every set, sets destroyed and made again during their
// loads, profile changes mid-load and story requests while everything is
// busy. Meant for the thread sanitizer build; any build checks that it ends
// with everything loaded and no load failed.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "gui/characters/CharacterImageSets.hpp"
#include "gui/characters/CustomerImages.hpp"
#include "gui/characters/Loader.hpp"
#include "gui/characters/LoaderController.hpp"
#include "gui/characters/SellerImages.hpp"
#include "gui/characters/SharkImages.hpp"
#include "gui/characters/StoryAnimations.hpp"
#include "gui/characters/loader_fixture.hpp"
#include "session/sample_session.hpp"

namespace {

using namespace corva::tidewell::gui;
using session_test::cove;

class ImageSetsStress : public ::testing::Test {
 protected:
  ImageSetsStress()
      : skins(sample.content_folder(),
              "<game><undressing path=\"Gui/Subjects/undressing-%animation_n%.a3d\" n_animations=\"1\"/>"
              "<static-obstacles-map image_id=\"map\" path=\"Gui/Obstacles/%beach_id%\"/></game>") {
    loader_test::write_animation_file("data/stories/intro.a3d");
    Loader::create();
    StoryAnimations::create();
    CustomerImages::create(sample.session);
    SellerImages::create();
    SharkImages::create();
    sample.log_in("Ann");
  }
  ~ImageSetsStress() override {
    controller.reset();
    SharkImages::destroy();
    SellerImages::destroy();
    CustomerImages::destroy();
    StoryAnimations::destroy();
    Loader::destroy();
  }

  session_test::SampleSession sample;
  loader_test::ThreadsSetting threads{true};
  loader_test::PictureApp app;
  loader_test::DataFolders data_folders;
  loader_test::Skins skins;
  std::unique_ptr<LoaderController> controller = std::make_unique<LoaderController>(sample.session);
};

// Queries a game thread makes of a set while its loads run.
void query_sets() {
  if (CustomerImages* customers = CustomerImages::instance()) {
    CustomerImages::Entry entries[4];
    customers->get_animations(corva::tidewell::logic::customer_woman, entries, 4);
    customers->count_animations(corva::tidewell::logic::customer_fatman);
  }
  if (SharkImages* shark = SharkImages::instance()) shark->count_animations();
  if (SellerImages* seller = SellerImages::instance()) {
    SellerImages::Entry entries[2];
    seller->get_animations(entries, 2);
  }
}

TEST_F(ImageSetsStress, RequestsDestructionsAndQueriesDuringLoadsEndLoaded) {
  controller->activate();
  for (int step = 0; step < 300; ++step) {
    switch (step % 10) {
      case 0:
        CustomerImages::instance()->load(cove, step % 20 == 0 ? "level-01" : "level-02");
        break;
      case 1:
        controller->on_profile_changed();
        break;
      case 2:
        controller->on_level_changed();
        StoryAnimations::instance()->load("data/stories/intro.a3d");
        break;
      case 3:
        SharkImages::instance()->start_loading();
        break;
      case 5:
        if (step % 30 == 5) CustomerImages::create(sample.session);  // the old one is mid-load
        break;
      case 7:
        if (step % 40 == 7) {
          SharkImages::destroy();
          SharkImages::create();
          SellerImages::create();
          controller->on_profile_changed();
        }
        break;
      default:
        break;
    }
    controller->update(0.02f);
    controller->is_ready();
    query_sets();
    if (step % 3 == 0) std::this_thread::yield();
  }
  // The last customer load may not have been asked since the last creation.
  CustomerImages::instance()->load(cove, "level-01");
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (!controller->is_ready() && std::chrono::steady_clock::now() < deadline) {
    controller->update(0.02f);
    query_sets();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(controller->is_ready());
  EXPECT_EQ(CharacterImageSets().load_error(), "");
  EXPECT_GT(CustomerImages::instance()->count_animations(corva::tidewell::logic::customer_woman), 0);
  EXPECT_EQ(SellerImages::instance()->count_animations(), 19);
}

}  // namespace
