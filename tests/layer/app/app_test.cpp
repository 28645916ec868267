// The application class: configuration documents synced at start and the
// user's saved at shut-down, the step length, the tick's fixed and variable
// steps driving the screen stack with the queued input, the connections it
// makes to the engine and the layer, and a whole headless run.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "animation/SoundLayer.hpp"
#include "corva/kite/A3DCursorDrawer.hpp"
#include "corva/kite/App_Impl_.hpp"
#include "corva/kite/ConfigDocument.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/ResourceManager.hpp"
#include "corva/kite/app_paths.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/gui/skin_settings.hpp"
#include "corva/kite/screens/BasicScreen.hpp"
#include "corva/kite/screens/KiteScreenSystem.hpp"
#include "corva/kite/screens/ScreenControl.hpp"
#include "engine/DDInterface.hpp"
#include "engine/DSoundManager.hpp"
#include "engine/Font.hpp"
#include "engine/MemoryImage.hpp"
#include "engine/SystemFontMaker.hpp"
#include "engine/Widget.hpp"
#include "engine/WidgetManager.hpp"
#include "platform/window_messages.hpp"
#include "layer/app/app_test_support.hpp"
#include "support/GoldenPicture.hpp"
#include "support/TempFolder.hpp"

namespace {

using app_test::LayerApp;
using corva::kite::application_config;
using corva::kite::user_config;
using test_support::read_file;

// AppWorld points XDG_DATA_HOME at data-home, so the user's files of the product land there. The
// postfix already ends in a slash, so "config/a.xml" gives
// data-home/Corvalen07/LayerTest/config/a.xml.
std::string ProductFile(const app_test::AppWorld& world, const std::string& name) {
  return world.file("data-home/") + app_test::product_postfix + name;
}

// Gives each test a fresh world and an application that is constructed but not yet initialised.
// Tests set switches and write files first and then call Start(), because Init() reads them.
class AppTest : public ::testing::Test {
 protected:
  // Runs Init() and then sets the step bookkeeping back to the present, so that clock time passed
  // during Init() cannot add steps to the counts a test expects.
  void Start() {
    app->Init();
    // The steps count from here.
    app->impl().last_reading = app->impl().frame_timer.milliseconds();
    app->impl().accumulated_time = 0;
  }

  corva::kite::App_Impl_& impl() { return app->impl(); }

  // Declared before the application on purpose: its constructor sets the environment, the current
  // folder and the clock that the application uses, and members are destroyed in reverse, so the
  // application goes first.
  app_test::AppWorld world;
  std::unique_ptr<LayerApp> app = std::make_unique<LayerApp>(world.folder.path());
};

TEST_F(AppTest, TheStepLengthComesFromTheConfigurationInWholeMilliseconds) {
  Start();
  EXPECT_EQ(app->frame_time_ms(), 32u) << "the application layer's default";
  struct Case {
    float dt;
    // The configured seconds become whole milliseconds, never zero here: 0.0004 s is 0.4 ms and
    // still gives a step of 1, and 0.0105 s is 10.5 ms and gives 11.
    std::uint64_t ms;
  } const cases[] = {{0.032f, 32}, {0.0004f, 1}, {0.0105f, 11}, {0.1f, 100}};
  for (const Case& c : cases) {
    // The new value goes through the document's sync before read_step_settings() takes it over, so
    // the running application changes its step length without a restart.
    corva::kite::application_config().set("app/@dt", c.dt);
    corva::kite::application_config().sync_values();
    impl().read_step_settings();
    EXPECT_EQ(impl().fixed_step, c.ms) << c.dt;
    EXPECT_EQ(app->frame_time_ms(), c.ms);
  }
  EXPECT_FLOAT_EQ(app->frame_time(), 0.1f);
}

TEST_F(AppTest, FixedStepsCatchUpAtMostThreeStepsPerTick) {
  Start();
  struct Case {
    int elapsed;
    int steps;
    std::uint64_t left;
  } const cases[] = {{200, 3, 0}, {70, 2, 6}, {20, 0, 26}, {10, 1, 4}, {1000, 3, 0}};
  for (const Case& c : cases) {
    const int before = app->screens.steps;
    app->UpdateAfter(c.elapsed);
    EXPECT_EQ(app->screens.steps - before, c.steps) << c.elapsed;
    EXPECT_EQ(impl().accumulated_time, c.left) << c.elapsed;
    EXPECT_EQ(app->frame_time_ms(), 32u);
  }
  EXPECT_FLOAT_EQ(impl().step_seconds, 0.032f);
}

TEST_F(AppTest, VariableStepsRunOnceTheFixedStepHasPassed) {
  Start();
  // In this mode the time is not cut into pieces of 32 ms. After 20 ms nothing runs; after 40 ms
  // the step length has passed, and one step takes the whole 40 ms, leaving no remainder.
  impl().fixed_steps = false;
  app->UpdateAfter(20);
  EXPECT_EQ(app->screens.steps, 0);
  app->UpdateAfter(20);
  EXPECT_EQ(app->screens.steps, 1);
  EXPECT_EQ(app->frame_time_ms(), 40u);
  EXPECT_FLOAT_EQ(impl().step_seconds, 0.04f);
  EXPECT_EQ(impl().accumulated_time, 0u);
}

TEST_F(AppTest, UnfixedEngineUpdatesRunOneStepOfTheMeasuredTime) {
  Start();
  app->unfixedUpdates = true;
  // 17 ms is shorter than the fixed step of 32 and the clock is not moved at all, so the step can
  // come only from the engine's measured length.
  app->updateLength = 17;
  app->DoUpdateFrames();
  EXPECT_EQ(app->screens.steps, 1);
  EXPECT_EQ(app->frame_time_ms(), 17u);
}

TEST_F(AppTest, EachStepHandsTheQueuedMessagesOldestFirstThenCalculates) {
  Start();
  impl().input_queue.emplace_back(0x201, 1, 2);
  impl().input_queue.emplace_back(0x202, 3, 4);
  // 70 ms is enough for two steps, which shows that the first one empties the queue and the second
  // gets no message twice.
  app->UpdateAfter(70);
  EXPECT_EQ(app->screens.messages, (std::vector<std::tuple<std::uint32_t, std::uint32_t, std::uint32_t>>{
                                       {0x201, 1, 2}, {0x202, 3, 4}}));
  // The double notes its step count as each message arrives. Two zeros mean that both messages
  // were handed over before the first step's calculation.
  EXPECT_EQ(app->screens.message_steps, (std::vector<int>{0, 0}));
  EXPECT_EQ(app->screens.steps, 2);
  EXPECT_TRUE(impl().input_queue.empty());
}

// A screen that counts its steps and the escapes it is told of.
class CountingScreen : public corva::kite::BasicScreen {
 public:
  using BasicScreen::BasicScreen;
  void calculate() override {
    BasicScreen::calculate();
    ++steps;
  }
  void on_escape() override { ++escapes; }
  int steps = 0;
  int escapes = 0;
};

TEST_F(AppTest, TheTicksDriveTheToolkitsScreenSystemOverTheEngine) {
  // This has to be set before Start(), because create_screen_system() looks at it to choose
  // between the double and the toolkit's own system.
  app->toolkit_screen_system = true;
  Start();
  corva::kite::ScreenSystem* system = app->screen_system();
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(system->widget_manager(), app->widgetManager.get());
  EXPECT_EQ(system->resource_manager(), &app->resource_manager());

  // The screen lives on the test's stack and is pushed by reference. It is destroyed at the end of
  // the test body, before the fixture's application is.
  CountingScreen screen(*system, "");
  system->push_screen(screen);
  app->UpdateAfter(32);
  EXPECT_EQ(system->top_screen(), &screen);
  EXPECT_EQ(screen.control().widget().manager, app->widgetManager.get()) << "its root is in the widget tree";
  EXPECT_EQ(screen.steps, 1);

  // Send() runs the window procedure at once, yet the screen must not hear of the escape key (27)
  // until a step takes it from the queue.
  app->Send(platform::WM_KEYDOWN, 27);
  EXPECT_EQ(screen.escapes, 0) << "input waits for the next step";
  app->UpdateAfter(32);
  EXPECT_EQ(screen.escapes, 1);
  EXPECT_EQ(screen.steps, 2);
}

TEST_F(AppTest, WithoutAScreenSystemStepsDropTheInputAndStillMoveTheCursor) {
  // create_screen_system() now returns null, so the steps have no stack to feed. The queue must be
  // emptied all the same, or it would grow for as long as the application runs.
  app->make_screen_system = false;
  Start();
  auto cursor = std::make_shared<corva::kite::A3DCursorDrawer>(nullptr);
  app->displayInterface->SetCursorDrawer(cursor);
  impl().input_queue.emplace_back(0x100, 65, 0);
  app->UpdateAfter(64);
  EXPECT_TRUE(impl().input_queue.empty());
  EXPECT_TRUE(app->screens.messages.empty());
  // 64 ms are two fixed steps of 32 ms, and both move the cursor's animation on.
  EXPECT_FLOAT_EQ(cursor->play_time(), 0.064f);
  EXPECT_EQ(app->screen_system(), nullptr);
}

TEST_F(AppTest, AFinishedApplicationShutsDownAfterItsTick) {
  Start();
  // 5 ms is less than a step, so the check for a finished application is seen to belong to the
  // tick and not to a calculated step.
  app->UpdateAfter(5);
  EXPECT_FALSE(app->shutdownRequested);
  app->finished = true;
  app->UpdateAfter(5);
  EXPECT_TRUE(app->shutdownRequested);
}

// A picture that outlives its application forgets it instead of reporting
// its end to freed memory.
TEST_F(AppTest, APictureKeptPastItsApplicationForgetsIt) {
  Start();
  auto picture = std::make_unique<Kite::MemoryImage>(app.get());
  ASSERT_EQ(picture->mApp, app.get());
  app.reset();
  EXPECT_EQ(picture->mApp, nullptr);
  // The destructor runs last here, when there is no application left to report to.
  picture.reset();
}

TEST_F(AppTest, TheInactivityTimerCountsOnlyWhileInactive) {
  // UpdateAppStep() moves the manual clock by this much per pass; without it no time would pass
  // inside UpdateApp().
  app->ms_per_pass = 10;
  Start();
  // The window's first messages (its activation among them) are behind us.
  app->UpdateApp();
  corva::Timer& timer = impl().inactivity_timer;
  // The flag is set again after the update, so that a change made to it during the pass does not
  // leak into the next one.
  const auto update_while = [&](bool active) {
    app->active = active;
    app->UpdateApp();
    app->active = active;
  };
  update_while(true);
  EXPECT_TRUE(timer.is_paused());
  update_while(false);
  EXPECT_FALSE(timer.is_paused());
  // The clock is moved directly, past what single passes of 10 ms would give, to show that the
  // timer runs on between updates while the application is inactive.
  world.clock.advance_ms(6000);
  EXPECT_GT(timer.milliseconds(), 5000u);
  update_while(false);
  update_while(true);
  EXPECT_TRUE(timer.is_paused());
  // One active pass lies in between. Had the timer only been paused and resumed, it would still
  // show more than 6000 ms here.
  update_while(false);
  EXPECT_LT(timer.milliseconds(), 100u) << "counted again from the moment it went inactive";
}

// A widget that counts its deletions.
class CountedWidget : public Kite::Widget {
 public:
  // Keeps a reference to the test's counter, which therefore has to outlive the widget; the tests
  // reset the application before the counter goes out of scope.
  explicit CountedWidget(int& deleted) : deleted(deleted) {}
  ~CountedWidget() override { ++deleted; }
  int& deleted;
};

TEST_F(AppTest, ShutDownDeletesTheWidgetsButLeavesTheEnginesDialogsToTheEngine) {
  Start();
  int deleted = 0;
  // Made with new and never deleted by the test: the shut-down must delete the parent, and the
  // child with it, which makes the expected count two.
  auto* parent = new CountedWidget(deleted);
  parent->AddWidget(new CountedWidget(deleted));
  app->widgetManager->AddWidget(parent);
  // The dialog is still open when the application goes. It is the engine's to delete, so the
  // layer's sweep over the widgets has to pass it by.
  ASSERT_NE(app->ShowDialog(7, true, L"Header", L"Lines", L"Footer", 1), nullptr);
  app.reset();
  EXPECT_EQ(deleted, 2);
}

// The application document lives in memory only: the program's folder is
// never written.
TEST_F(AppTest, StartSyncsBothDocumentsAndShutDownSavesTheUserDocument) {
  Start();
  const std::string application_file = world.file("config/config.cfg.xml");
  const std::string user_file = ProductFile(world, "config/config_user.cfg.xml");
  EXPECT_FALSE(std::filesystem::exists(application_file));
  // The default 0.032 is stored as a float and written with nine significant digits, which is why
  // the text is not simply "0.032".
  EXPECT_EQ(application_config().get<std::string>("app/@dt", ""), "0.0320000015");
  ASSERT_TRUE(std::filesystem::exists(user_file));
  // Changes the document in memory; the file already exists from the start and gets the new value
  // when the application is destroyed.
  user_config().set<int>("sound/@volume", 42);
  app.reset();
  EXPECT_NE(read_file(user_file).find("volume=\"42\""), std::string::npos) << read_file(user_file);
}

TEST_F(AppTest, ShutDownWritesNoProfileReport) {
  // The profile report is the game's to write when its settings ask for it;
  // the layer's shut-down leaves the working folder (the world's) as it was.
  Start();
  app.reset();
  EXPECT_FALSE(std::filesystem::exists(world.file("profile.log")));
}

TEST_F(AppTest, AUserDocumentBesideTheProgramIsReadThereAndSavedToTheProductFolder) {
  world.write("config/config_user.cfg.xml", "<root>\n  <sound volume=\"17\"/>\n</root>\n");
  Start();
  const std::string user_file = ProductFile(world, "config/config_user.cfg.xml");
  // The volume is found in the product folder right after the start, so the copy is written by the
  // first sync and does not wait for the shut-down.
  EXPECT_NE(read_file(user_file).find("volume=\"17\""), std::string::npos) << read_file(user_file);
  EXPECT_EQ(user_config().get<int>("sound/@volume", 0), 17);
}

TEST_F(AppTest, TheDocumentsAreLoadedOnce) {
  Start();
  const std::string user_file = ProductFile(world, "config/config_user.cfg.xml");
  const std::string changed = "<root>\n  <sound volume=\"3\"/>\n</root>\n";
  // The file is changed behind the application's back. A second load that read it would bring
  // volume 3 into memory, and one that saved would overwrite the changed text; neither may happen.
  test_support::write_file(user_file, changed);
  app->load_config_documents();
  EXPECT_NE(user_config().get<int>("sound/@volume", 0), 3) << "not read again";
  EXPECT_EQ(read_file(user_file), changed) << "not saved again";
}

TEST_F(AppTest, ItsConnectionsLiveFromStartToShutDown) {
  world.write("xml/properties.xml", "<root><screen x=\"1\"/></root>\n");
  // The registry and the resource manager are connected by the constructor already, before Init().
  EXPECT_EQ(corva::kite::property_manager_registry(), &impl().property_managers);
  EXPECT_EQ(app->resourceManager.get(), &app->resource_manager());
  Start();
  ASSERT_NE(corva::kite::common_property_manager(), nullptr);
  EXPECT_NE(corva::kite::lang_property_manager(), nullptr);

  auto* sounds = dynamic_cast<Kite::DSoundManager*>(app->soundManager.get());
  ASSERT_NE(sounds, nullptr);
  EXPECT_EQ(sounds->GetCacheFolder(), world.file("cache-home/") + app_test::product_postfix + "cached");
  EXPECT_NE(corva::kite::a3d::sound_layer(), nullptr);
  const std::unique_ptr<Kite::Font> font(Kite::MakeSystemFont(app.get(), "DejaVu Sans", 10, 0, false, false, false));
  EXPECT_NE(font, nullptr);

  app.reset();
  // The same calls as above, now after the application is gone: the global pointers must be null
  // again, and the same font request must give nothing, so no hook still leads into the destroyed
  // object.
  EXPECT_EQ(corva::kite::property_manager_registry(), nullptr);
  EXPECT_EQ(corva::kite::a3d::sound_layer(), nullptr);
  EXPECT_EQ(Kite::MakeSystemFont(nullptr, "DejaVu Sans", 10, 0, false, false, false), nullptr);
}

// The skins of a small game: a language skin with its resource lists and a
// common skin, written by the test.
class HeadlessRunTest : public AppTest {
 protected:
  // Runs after the base fixture has entered the temporary folder but before Init(), so the
  // relative paths given to the settings below resolve inside the world.
  HeadlessRunTest() {
    WriteImage(world.file("data/images/a.png"));
    WriteImage(world.file("data/xx/images/b.png"));
    // A second b.png at the common place, so that finding the one under data/xx proves a choice
    // and not a lack of alternatives.
    WriteImage(world.file("data/images/b.png"));
    world.write("properties/resources.xml",
                "<ResourceManifest>\n<Resources id=\"root/menu\"><SetDefaults path=\"data/images\" "
                "idprefix=\"IMAGE_\"/><Image id=\"A\" path=\"a.png\"/></Resources>\n</ResourceManifest>\n");
    // This list names the same group but sets no defaults. Its image is still known as IMAGE_B
    // under data/images, because the defaults of the first list carry over.
    world.write("properties/resources_xx.xml",
                "<ResourceManifest>\n<Resources id=\"root/menu\"><Image id=\"B\" path=\"b.png\"/>"
                "</Resources>\n</ResourceManifest>\n");
    world.write("properties/skin_xx.xml", "<root><menu title=\"Beach\" x=\"40\"/></root>\n");
    world.write("properties/skin_common.xml", "<root><menu speed=\"2.5\"/></root>\n");
    corva::kite::set_skin_language("xx");
    corva::kite::set_resource_local_root("");
    corva::kite::set_resources_path("properties/resources.xml");
    corva::kite::set_skin_properties_path("properties/skin_xx.xml");
    corva::kite::set_common_properties_path("properties/skin_common.xml");
    corva::kite::set_text_document_path("");
  }
  // Runs before the base fixture's members are destroyed, so the skins go before the resource
  // manager they were created over, even when an ASSERT ends the test early.
  ~HeadlessRunTest() override {
    corva::kite::destroy_skin();
    corva::kite::destroy_properties_skin();
  }

  // Writes a 2 by 2 picture of opaque white, 16 bytes of RGBA. ASSERT_TRUE needs a function
  // returning void, so it can stand here but not in the constructor that calls this.
  static void WriteImage(const std::string& path) {
    const test_support::RgbaPicture picture{2, 2, std::vector<std::uint8_t>(16, 0xFF)};
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ASSERT_TRUE(test_support::WritePng(path, picture));
  }
};

TEST_F(HeadlessRunTest, StartsLoadsItsGroupsFeedsTheStackAndSavesOnShutDown) {
  app->ms_per_pass = 16;
  Start();
  corva::kite::ResourceManager& resources = app->resource_manager();
  corva::kite::create_skin(&resources);
  corva::kite::create_properties_skin(&resources);
  ASSERT_NE(corva::kite::skin(), nullptr);
  EXPECT_EQ(corva::kite::skin()->value("root/menu", "title", ""), "Beach");
  EXPECT_FLOAT_EQ(corva::kite::properties_skin()->float_variator("root/menu", "speed"), 2.5f);

  // The loading screen's way: one record per update with its progress.
  ASSERT_EQ(resources.begin_load("root/menu"), 2);
  // The call that returns false is needed too: it is the one after which the group counts as
  // loaded.
  while (resources.load_next()) {
  }
  EXPECT_EQ(resources.loaded_count(), 2);
  EXPECT_TRUE(resources.IsGroupLoaded("root/menu"));
  EXPECT_NE(corva::kite::skin()->find_image("IMAGE_A"), nullptr);
  EXPECT_EQ(resources.mImageMap.at("IMAGE_B")->mPath, "data/xx/images/b.png") << "the language's own picture";

  // Posted messages wait in the window's queue until the loop fetches them, unlike those of
  // Send(), so this covers the whole way from the platform to the screen stack.
  platform::post_message(app->mainWindow, platform::WM_KEYDOWN, 'K', 0);
  platform::post_message(app->mainWindow, platform::WM_LBUTTONDOWN, platform::MK_LBUTTON, platform::make_lparam(5, 7));
  platform::post_message(app->mainWindow, 0x8001, 9, 10);
  // At 16 ms per pass a step of 32 ms comes about every second pass. The limit of 500 ends the
  // test with a failure instead of a hang if no steps come.
  for (int pass = 0; pass < 500 && app->screens.steps < 5; ++pass) app->UpdateApp();
  // Set before MainLoop() is entered, as the loop would otherwise have no reason to return.
  app->finished = true;
  app->MainLoop();
  EXPECT_TRUE(app->shutdownRequested);
  std::vector<std::uint32_t> received;
  for (const auto& message : app->screens.messages) received.push_back(std::get<0>(message));
  // An exact comparison: the order is kept and no other window message reaches the stack.
  EXPECT_EQ(received, (std::vector<std::uint32_t>{platform::WM_KEYDOWN, platform::WM_LBUTTONDOWN, 0x8001}));
  EXPECT_GE(app->screens.steps, 5);

  user_config().set<int>("music/@volume", 64);
  // The skins are given up while the resource manager still exists; the reset after them writes
  // the user document that is read next.
  corva::kite::destroy_skin();
  corva::kite::destroy_properties_skin();
  app.reset();
  EXPECT_NE(read_file(ProductFile(world, "config/config_user.cfg.xml")).find("volume=\"64\""), std::string::npos);
}

}  // namespace
