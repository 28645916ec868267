// The level's floating messages and particle effects on the packed sample
// content: the messages' spring steps, their keep-clear walk and their end;
// particle effects started, spread, moved and retired; and the desktop's
// payments, refusals and taken items that show them.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "corva/kite/KitePropertyHolder.hpp"
#include "corva/kite/KitePropertyManager.hpp"
#include "corva/kite/properties/Properties.hpp"
#include "corva/kite/properties/Property.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/particles/ParticleManager.hpp"
#include "corva/kite/particles/ParticleSettings.hpp"
#include "corva/kite/screens/Control.hpp"
#include "corva/kite/sound/sound_loader.hpp"
#include "engine/Graphics.hpp"
#include "engine/MemoryImage.hpp"
#include "gui/renderers/CoinRenderer.hpp"
#include "corva/math/Rectangle2.hpp"
#include "gui/renderers/MovableTextRenderer.hpp"
#include "gui/renderers/ParticlesRenderer.hpp"
#include "gui/renderers/RendererManager.hpp"
#include "gui/controllers/ObjSelectorProperty.hpp"
#include "logic/Building.hpp"
#include "logic/BuildingKind.hpp"
#include "logic/Buildings.hpp"
#include "logic/Customer.hpp"
#include "logic/CustomerOrder.hpp"
#include "logic/CustomerRouter.hpp"
#include "logic/Game.hpp"
#include "logic/GameAction.hpp"
#include "logic/Item.hpp"
#include "logic/MissionBase.hpp"
#include "platform/crt_random.hpp"
#include "screens/game_desktop_fixture.hpp"
#include "screens/support/skin_edits.hpp"

namespace screens_test {
namespace {

namespace kite = corva::kite;
namespace logic = corva::tidewell::logic;
using gui::MovableTextRenderer;
using gui::ParticlesRenderer;
using Point = corva::math::Point2<int>;

const std::string reminder = "root/game/messages/open-lounge-reminder";
const std::string money = "root/game/messages/inc-money";
const std::string item_taken = "root/particles/item-taken";
const std::string plain = "root/game/messages/test";

// A test effect of the item-taken look, spread over the rectangles.
std::string SpreadEffect(const std::string& name, const std::string& delay, const std::vector<std::string>& rects) {
  const std::string path = "root/particles/" + name;
  EditSkin(path, "path", "Gui/Particles/dot.png");
  EditSkin(path, "psi", "Gui/Particles/item-taken.psi");
  EditSkin(path + "/rects", "delay", delay);
  for (std::size_t k = 0; k < rects.size(); ++k) EditSkin(path + "/rects", "rect" + std::to_string(k), rects[k]);
  return path;
}

int DrawnPixels(const std::function<void(Kite::Graphics&)>& draw) {
  Kite::MemoryImage image;
  image.Create(1024, 768);
  Kite::Graphics g(&image);
  draw(g);
  int drawn = 0;
  const std::uint32_t* bits = image.GetBits();
  for (int i = 0; i < 1024 * 768; ++i) drawn += (bits[i] >> 24) != 0;
  return drawn;
}

// ---- The renderers on their own, over the packed game's skins ----

// The packed game started once, at the first need.
class PackedGameTest : public GameDesktopFixture {
 protected:
  void Begin() {
    if (started) return;
    StartGame();
    started = true;
  }

  bool started = false;
};

class MovableTextRendererTest : public PackedGameTest {
 protected:
  MovableTextRenderer& Renderer() {
    Begin();
    if (!renderer) renderer = std::make_unique<MovableTextRenderer>(root);
    return *renderer;
  }
  // A message of a path the skin says nothing of: the default look, left-aligned.
  void Show(const std::wstring& text, Point start, Point end, const std::string& path = plain) {
    Renderer().show_text(path, text, start, end);
  }
  MovableTextRenderer::ShownMessage Message(std::size_t index) { return Renderer().messages().at(index); }

  std::unique_ptr<MovableTextRenderer> renderer;
};

// A frame of 0.05 s at steps of 0.02 s makes two steps and keeps 0.01 s for
// the next frame; the way a message moves does not depend on the frames.
TEST_F(MovableTextRendererTest, MessagesMoveInWholeStepsWhateverTheFrames) {
  Show(L"+5", {100, 500}, {100, 300});
  Show(L"+6", {600, 500}, {600, 300});
  MovableTextRenderer second(root);
  second.show_text(plain, L"+5", {100, 500}, {100, 300});

  Renderer().update(0.05f);
  for (int step = 0; step < 2; ++step) second.update(0.02f);
  EXPECT_EQ(Message(0).position.y, second.messages().at(0).position.y);
  EXPECT_LT(Message(0).position.y, 500.0f) << "it moved";

  Renderer().update(0.01f);
  second.update(0.02f);
  EXPECT_EQ(Message(0).position.y, second.messages().at(0).position.y) << "the carried 0.01 s made a third step";

  // At rest on its end point, the spring gives no more pull; whatever speed
  // is left dies away by the inertia.
  for (int frame = 0; frame < 40; ++frame) Renderer().update(0.02f);
  EXPECT_NEAR(Message(0).position.y, 300.0f, 1.0f);
  EXPECT_NEAR(Message(0).position.x, 100.0f, 1.0f);
}

// No message ever covers another: one whose flight would cross a message
// shown waits until that one has gone, then flies as asked; one clear of all
// flies at once.
TEST_F(MovableTextRendererTest, AMessageWaitsItsTurnWhereItWouldCoverAnother) {
  Show(L"+5", {100, 500}, {100, 300});
  Show(L"+6", {110, 520}, {110, 320});
  Show(L"+7", {600, 500}, {600, 300});
  ASSERT_EQ(Renderer().messages().size(), 2u);
  EXPECT_EQ(Message(1).text, L"+7") << "clear of the first: at once";
  EXPECT_EQ(Renderer().waiting_count(), 1);
  const auto covered = [&] {
    const auto shown = Renderer().messages();
    for (std::size_t i = 0; i < shown.size(); ++i)
      for (std::size_t j = i + 1; j < shown.size(); ++j)
        if (corva::math::overlaps(
                corva::math::Rectangle2<int>(corva::math::round_to_point2(shown[i].position), shown[i].dimensions),
                corva::math::Rectangle2<int>(corva::math::round_to_point2(shown[j].position), shown[j].dimensions)))
          return true;
    return false;
  };
  bool ever_covered = false;
  bool six_shown = false;
  for (int frame = 0; frame < 300 && !six_shown; ++frame) {
    Renderer().update(0.02f);
    ever_covered = ever_covered || covered();
    for (const auto& shown : Renderer().messages())
      if (shown.text == L"+6") {
        six_shown = true;
        EXPECT_EQ(shown.target, (corva::math::Vector2<float>{110, 320}));
        EXPECT_EQ(shown.position.y, 520.0f) << "from where it was asked to start";
      }
  }
  EXPECT_TRUE(six_shown);
  EXPECT_FALSE(ever_covered);
  EXPECT_EQ(Renderer().waiting_count(), 0);
}

// A hint's balloon over the message's way: the message flies the same way,
// all of it moved to the nearest place clear of the balloon, at once.
TEST_F(MovableTextRendererTest, AMessageFliesClearOfWhatItKeepsClearOf) {
  using Box = corva::math::Rectangle2<int>;
  const Box balloon{380, 96, 560, 190};
  Renderer().keep_clear_of([&] { return std::vector<Box>{balloon}; }, [] { return Box{0, 96, 1024, 768}; });
  Show(L"Free loungers!", {400, 118}, {400, 100});
  ASSERT_EQ(Renderer().messages().size(), 1u);
  const auto shown = Message(0);
  EXPECT_EQ(shown.position.x - shown.target.x, 0.0f);
  EXPECT_EQ(shown.position.y - shown.target.y, 18.0f) << "the same flight";
  for (int frame = 0; frame < 200 && !Renderer().messages().empty(); ++frame) {
    const auto flying = Message(0);
    EXPECT_FALSE(corva::math::overlaps(Box(corva::math::round_to_point2(flying.position), flying.dimensions), balloon))
        << "frame " << frame;
    Renderer().update(0.02f);
  }
}

// What a message says is over a few seconds on: one that found no room by
// then goes unshown, and one of a path shown once at a time does not wait
// beside the one shown.
TEST_F(MovableTextRendererTest, AMessageWaitsAFewSecondsAtMost) {
  Begin();
  EditSkin("root/game/messages", "viewing_time", "8");
  Show(L"+5", {100, 500}, {100, 300});
  Show(L"+6", {100, 500}, {100, 300});
  Renderer().show_message(reminder);
  Renderer().show_message(reminder);
  EXPECT_EQ(Renderer().waiting_count(), 1);
  for (int frame = 0; frame < 200; ++frame) Renderer().update(0.02f);
  EXPECT_EQ(Renderer().waiting_count(), 0);
  ASSERT_EQ(Renderer().messages().size(), 2u) << "+6 went unshown";
  EXPECT_EQ(Message(0).text, L"+5");
  EXPECT_EQ(Message(1).path, reminder);
}

// An empty text measures nothing: ending inside another message, moving it
// up by its height of 0 never left the walk.
TEST_F(MovableTextRendererTest, AMessageOfNoHeightKeepsItsEndPoint) {
  Show(L"+5", {100, 500}, {100, 300});
  Show(L"", {100, 500}, {110, 305});
  ASSERT_EQ(Renderer().messages().size(), 2u);
  EXPECT_EQ(Message(1).dimensions.height, 0);
  EXPECT_EQ(Message(1).target.y, 305.0f);
}

// The first message stays its whole viewing time at its end, one shown
// beside it half of it; then each goes, and the renderer stays.
TEST_F(MovableTextRendererTest, AMessageStaysItsViewingTimeAndGoes) {
  Begin();
  const float viewing = kite::properties_skin()->float_variator("root/game/messages", "viewing_time");
  Show(L"+5", {100, 500}, {100, 300});
  Show(L"+6", {600, 500}, {600, 300});
  EXPECT_EQ(Message(0).remaining, viewing);
  EXPECT_EQ(Message(1).remaining, viewing * 0.5f);
  float seconds = 0;
  while (Renderer().messages().size() == 2 && seconds < 30) Renderer().update(0.02f), seconds += 0.02f;
  ASSERT_EQ(Renderer().messages().size(), 1u) << "the second message went first";
  EXPECT_EQ(Message(0).text, L"+5");
  while (!Renderer().messages().empty() && seconds < 30) Renderer().update(0.02f), seconds += 0.02f;
  EXPECT_TRUE(Renderer().messages().empty());
  EXPECT_FALSE(Renderer().is_finished());
}

// The reminder may not be shown twice at once; the money message may.
// Both are centred on their points.
TEST_F(MovableTextRendererTest, SkinPathsSayWhetherAMessageRepeatsAndWhereItsMiddleIs) {
  Renderer().show_message(reminder);
  Renderer().show_message(reminder);
  ASSERT_EQ(Renderer().messages().size(), 1u);
  const Point end = kite::skin()->position(reminder + "/end");
  EXPECT_EQ(Message(0).target.x, static_cast<float>(end.x - Message(0).dimensions.width / 2));
  EXPECT_EQ(Message(0).text, kite::skin()->text(reminder));

  Show(L"+5", {100, 500}, {100, 300}, money);
  Show(L"+5", {300, 500}, {300, 300}, money);
  EXPECT_EQ(Renderer().messages().size(), 3u);

  Show(L"left", {800, 500}, {800, 300});
  EXPECT_EQ(Message(3).target.x, 800.0f) << "a path without \"center\" keeps its points";
}

// Once attached, the control tree draws the messages: the manager's drawing
// would lay every message a second time over itself.
TEST_F(MovableTextRendererTest, AMessageIsDrawnOnceAFrame) {
  Show(L"+25", {100, 500}, {100, 300});
  EXPECT_GT(DrawnPixels([&](Kite::Graphics& g) { Renderer().draw(g); }), 0) << "unattached, the manager draws it";
  Renderer().attach_to_parent();
  EXPECT_EQ(DrawnPixels([&](Kite::Graphics& g) { Renderer().draw(g); }), 0);
  EXPECT_GT(DrawnPixels([&](Kite::Graphics& g) { Renderer().on_draw(g); }), 0);
}

// A spring that never settles (no damping) once kept its message for ever.
TEST_F(MovableTextRendererTest, AMessageThatNeverComesToRestGoesAllTheSame) {
  Begin();
  EditSkin("root/game/messages", "inertia_k", "1");
  Show(L"+5", {100, 500}, {100, 300});
  for (int second = 0; second < 30 && !Renderer().messages().empty(); ++second) Renderer().update(1.0f);
  EXPECT_TRUE(Renderer().messages().empty());
}

class MovableTextStepTest : public MovableTextRendererTest {
 protected:
  void SetUp() override {
    MovableTextRendererTest::SetUp();
    Configure("app", "dt=\"0\"");
  }
};

// A step of no length never consumed the frame's time: the update hung.
TEST_F(MovableTextStepTest, AConfiguredStepOfNoLengthDoesNotHang) {
  Show(L"+5", {100, 500}, {100, 300});
  Renderer().update(0.05f);
  EXPECT_LT(Message(0).position.y, 500.0f);
}

class ParticlesRendererTest : public PackedGameTest {
 protected:
  void SetUp() override {
    PackedGameTest::SetUp();
    ConfigureUser("screen", "full_screen=\"false\" acceleration_3d=\"true\"");
  }
  ParticlesRenderer& Renderer() {
    Begin();
    if (!renderer) renderer = std::make_unique<ParticlesRenderer>(root, screens());
    return *renderer;
  }
  int Emitters() { return Renderer().particles().emitter_count(); }

  std::unique_ptr<ParticlesRenderer> renderer;
};

// An effect bursts, its particles fly off and fade, and its emitter is
// retired; the game's random sequence is where it was.
TEST_F(ParticlesRendererTest, AnEffectBurstsMovesAndEnds) {
  Renderer();
  ASSERT_TRUE(app->Is3DAccelerated());
  platform::crt_srand(1234);
  const int game_draw = [] {
    const unsigned saved = platform::crt_rand_state();
    const int draw = platform::crt_rand();
    platform::crt_srand(saved);
    return draw;
  }();
  Renderer().emit(item_taken, {400, 400});
  ASSERT_EQ(Emitters(), 1);
  Renderer().update(0.05f);
  const int first = DrawnPixels([&](Kite::Graphics& g) { Renderer().on_draw(g); });
  EXPECT_GT(first, 0);
  EXPECT_EQ(DrawnPixels([&](Kite::Graphics& g) { Renderer().draw(g); }), 0) << "only the control draws";
  Renderer().update(0.3f);
  EXPECT_GT(DrawnPixels([&](Kite::Graphics& g) { Renderer().on_draw(g); }), first) << "spread wider";
  EXPECT_EQ(platform::crt_rand(), game_draw) << "the particles drew from their own sequence";
  for (int frame = 0; frame < 100 && Emitters() > 0; ++frame) Renderer().update(0.05f);
  EXPECT_EQ(Emitters(), 0);
  EXPECT_EQ(DrawnPixels([&](Kite::Graphics& g) { Renderer().on_draw(g); }), 0);
}

// Copies spread over rectangles start one at a time, each its delay after
// the one before; rectangles that are no rectangles are skipped.
TEST_F(ParticlesRendererTest, AnEffectSpreadOverRectanglesStartsOneCopyPerDelay) {
  Begin();
  const std::string spread = SpreadEffect("test-spread", "0.2", {"0;0;100;100", "0;0;0;100", "0;0;100", "200;0;300;100"});
  Renderer().emit(spread, {700, 700});
  EXPECT_EQ(Emitters(), 0);
  EXPECT_EQ(Renderer().pending_count(), 2);
  Renderer().update(0.1f);
  EXPECT_EQ(Emitters(), 0);
  Renderer().update(0.1f);
  EXPECT_EQ(Emitters(), 1) << "the first copy 0.2 s after the call";

  EXPECT_EQ(Renderer().pending_count(), 1);

  // A long frame starts one copy only; the next waits its delay after it.
  Renderer().emit(spread, {700, 700});
  EXPECT_EQ(Renderer().pending_count(), 3);
  Renderer().update(0.5f);
  EXPECT_EQ(Renderer().pending_count(), 2);
  Renderer().update(0.01f);
  EXPECT_EQ(Renderer().pending_count(), 2);
  Renderer().update(0.2f);
  EXPECT_EQ(Renderer().pending_count(), 1);
}

TEST_F(ParticlesRendererTest, WithoutADelayEveryRectangleGetsItsCopyAtOnce) {
  Begin();
  const std::string spread = SpreadEffect("test-at-once", "0", {"0;0;100;100", "200;0;300;100"});
  Renderer().emit(spread, {700, 700});
  EXPECT_EQ(Emitters(), 2);
  EXPECT_EQ(Renderer().pending_count(), 0);

  const std::string skipped = SpreadEffect("test-skipped", "0.2", {"10;10;x;20", "5;5;1;9"});
  Renderer().emit(skipped, {700, 700});
  EXPECT_EQ(Emitters(), 3) << "no rectangle: at the given point, at once";
}

// An effect's spreading is read once, when the level prepares it: a delay
// that is no number stops the level at its start, not in its middle.
TEST_F(ParticlesRendererTest, AnEffectIsReadWhenPrepared) {
  Begin();
  const std::string effect = SpreadEffect("test-prepared", "soon", {"0;0;100;100"});
  EXPECT_THROW(Renderer().prepare(effect), std::runtime_error);
  const std::string good = SpreadEffect("test-good", "0.2", {"0;0;100;100"});
  Renderer().prepare(good);
  EditSkin(good + "/rects", "delay", "soon");
  Renderer().emit(good, {400, 400});
  EXPECT_EQ(Renderer().pending_count(), 1);
}

// A settings record that emits for ever would have kept its emitter, and
// the level's slots, for the whole level.
TEST_F(ParticlesRendererTest, AnEndlessEffectIsStopped) {
  Begin();
  const std::string endless = SpreadEffect("test-endless", "0", {});
  EditSkin(endless, "psi", "Gui/Particles/test-endless.psi");
  std::string record(kite::ParticleSettings::file_size, '\0');
  const float forever = -1, life = 0.5f;
  record[4] = 50;
  std::memcpy(&record[8], &forever, 4);
  std::memcpy(&record[12], &life, 4);
  std::memcpy(&record[16], &life, 4);
  world.write("data/Gui/Particles/test-endless.psi", record);
  Renderer().emit(endless, {400, 400});
  ASSERT_EQ(Emitters(), 1);
  for (int second = 0; second < 30 && Emitters() > 0; ++second) Renderer().update(0.5f);
  EXPECT_EQ(Emitters(), 0);
}

class ParticlesSoftwareTest : public ParticlesRendererTest {
 protected:
  void SetUp() override {
    PackedGameTest::SetUp();
    ConfigureUser("screen", "full_screen=\"false\" acceleration_3d=\"false\"");
  }
};

TEST_F(ParticlesSoftwareTest, OnTheSoftwareDisplayNothingStarts) {
  Begin();
  ASSERT_FALSE(app->Is3DAccelerated());
  EditSkin(item_taken + "/rects", "delay", "0.2");
  EditSkin(item_taken + "/rects", "rect0", "0;0;100;100");
  Renderer().emit(item_taken, {400, 400});
  Renderer().emit_at_skin_position("root/particles/click-chain1");
  EXPECT_EQ(Emitters(), 0);
  EXPECT_EQ(Renderer().pending_count(), 0);
}

// ---- The content of the level's effects ----

class EffectsContentTest : public PackedGameTest {};

// Every particle effect of a level shows something and ends by itself.
TEST_F(EffectsContentTest, EveryParticleEffectIsSeenAndEnds) {
  Begin();
  kite::Skin& skin = *kite::properties_skin();
  for (const std::string effect : {"item-taken", "click-chain1", "click-chain2", "click-chain3"}) {
    const std::string path = "root/particles/" + effect;
    SCOPED_TRACE(path);
    EXPECT_NE(skin.node_image(path), nullptr);
    const kite::ParticleSettings settings = skin.particle_settings(path);
    EXPECT_GT(settings.rate, 0);
    EXPECT_GT(settings.duration, 0.0f) << "not endless";
    EXPECT_GT(settings.life_min, 0.0f);
    EXPECT_LE(settings.life_max, 2.0f);
    EXPECT_GT(settings.color_start[3], 0.5f);
  }
}

// Every floating message of a level has its words, a font, a place on the
// screen and its cue where it has one.
TEST_F(EffectsContentTest, EveryMessageCanBeShown) {
  Begin();
  kite::Skin& common = *kite::properties_skin();
  kite::Skin& language = *kite::skin();
  EXPECT_NE(common.font_by_id("root/game/messages/default/font"), nullptr);
  for (const std::string message : {"inc-money", "no-open-cloakroom", "no-open-lounge", "open-lounge-reminder",
                                    "click-chain1", "click-chain2", "click-chain3"}) {
    const std::string path = "root/game/messages/" + message;
    SCOPED_TRACE(path);
    EXPECT_TRUE(language.has_text(path));
    EXPECT_FALSE(language.text(path).empty());
    if (message != "inc-money") {
      for (const std::string end : {"/start", "/end"}) {
        const Point point = language.position(path + end);
        EXPECT_GT(point.x, 0);
        EXPECT_GT(point.y, 96) << "below the panel";
        EXPECT_LT(point.x, 1024);
        EXPECT_LT(point.y, 768);
      }
    }
    const std::string sound = common.value(path + "/sound", "path", "");
    if (!sound.empty()) {
      EXPECT_GE(kite::load_sound_by_name(common.path(path + "/sound"), false), 0) << sound;
    }
  }
}

// ---- The desktop's messages and particles ----

class MovableTextDesktopTest : public GameDesktopFixture {
 protected:
  void SetUp() override {
    GameDesktopFixture::SetUp();
    ConfigureUser("screen", "full_screen=\"false\" acceleration_3d=\"true\"");
  }
  template <class T>
  std::shared_ptr<T> Find() const {
    for (const auto& renderer : Renderers())
      if (const auto found = std::dynamic_pointer_cast<T>(renderer)) return found;
    return nullptr;
  }
};

// Each payment floats its amount from where it was paid, and everything it
// showed is gone again a while later: the level keeps no renderer for it.
TEST_F(MovableTextDesktopTest, APaymentFloatsItsAmountAndLeavesNothingBehind) {
  StartGame();
  StartLevel({"driftwood-cove", 0});
  Frame();
  const auto text = Find<MovableTextRenderer>();
  ASSERT_NE(text, nullptr);
  ASSERT_NE(Find<ParticlesRenderer>(), nullptr);
  const unsigned baseline = desktop->renderer_manager().count();

  desktop->add_money(12, {400, 420});
  desktop->add_money(7, {400, 420});
  ASSERT_EQ(text->messages().size(), 1u);
  EXPECT_EQ(text->waiting_count(), 1) << "the second waits for the first";
  const auto paid = text->messages().front();
  EXPECT_EQ(paid.text, L"+12");
  EXPECT_EQ(paid.target.y, 420.0f - 170.0f);
  EXPECT_EQ(paid.target.x, static_cast<float>(400 - paid.dimensions.width / 2));
  EXPECT_GT(CountOf<gui::CoinRenderer>(), 0) << "coins fly on the 3-D display the desktop runs on";
  // Paid near the top of the beach, the amount ends its rise below the panel's goal, not over it.
  desktop->add_money(6, {560, 200});
  EXPECT_EQ(text->messages().back().text, L"+6");
  EXPECT_GE(text->messages().back().target.y, 120.0f);
  ASSERT_TRUE(FramesUntil([&] { return text->waiting_count() == 0; }, 5));
  EXPECT_EQ(text->messages().back().text, L"+7") << "its turn came";
  EXPECT_EQ(text->messages().back().target.y, 420.0f - 170.0f);

  const auto running = [&] {
    unsigned n = 0;
    for (const auto& renderer : Renderers()) n += !renderer->is_finished();
    return n;
  };
  ASSERT_TRUE(FramesUntil([&] { return text->messages().empty() && running() == baseline; }, 20));
  DrawnPixels([&](Kite::Graphics& g) { desktop->renderer_manager().draw(g); });  // drawing drops what finished
  EXPECT_EQ(desktop->renderer_manager().count(), baseline);
}

// A click on a waiting customer who cannot be seated floats the reason,
// once however often the player clicks.
class MovableTextRefusalTest : public MovableTextDesktopTest,
                               public ::testing::WithParamInterface<logic::BuildingKind> {};

TEST_P(MovableTextRefusalTest, ARefusedSeatingFloatsItsReason) {
  StartGame();
  StartLevel({"driftwood-cove", 0});
  std::vector<std::shared_ptr<logic::Building>> kept;
  for (const auto& building : desktop->game().buildings())
    if (building->kind() != GetParam()) kept.push_back(building);
  desktop->game().set_buildings(kept.data(), static_cast<int>(kept.size()));
  logic::CustomerRouter& router = desktop->game().customer_router();
  std::shared_ptr<logic::Customer> customer;
  ASSERT_TRUE(FramesUntil([&] { return router.waiting_line(&customer, 1) == 1; }, 120));
  for (int click = 0; click < 2; ++click) {
    gui::obj_selector_property(*customer)->select({0, 0});
    Frame(0.05f);
  }
  const auto text = Find<MovableTextRenderer>();
  ASSERT_EQ(text->messages().size(), 1u);
  EXPECT_EQ(text->messages().front().path, GetParam() == logic::building_cloakroom
                                               ? "root/game/messages/no-open-cloakroom"
                                               : "root/game/messages/no-open-lounge");
}

INSTANTIATE_TEST_SUITE_P(NoFreeBuilding, MovableTextRefusalTest,
                         ::testing::Values(logic::building_cloakroom, logic::building_lounge));

// A customer who takes an item bursts the item-taken particles over its
// balloon and floats what it paid.
TEST_F(MovableTextDesktopTest, ATakenItemBurstsParticlesAndFloatsItsPrice) {
  StartGame();
  StartLevel({"driftwood-cove", 0});
  logic::CustomerRouter& router = desktop->game().customer_router();
  std::shared_ptr<logic::Customer> customer;
  ASSERT_TRUE(FramesUntil([&] { return router.waiting_line(&customer, 1) == 1; }, 120));
  gui::obj_selector_property(*customer)->select({0, 0});
  ASSERT_TRUE(FramesUntil([&] { return router.visited_building(customer) && customer->order().unserved_count() > 0; }, 120));
  const auto particles = Find<ParticlesRenderer>();
  const auto text = Find<MovableTextRenderer>();
  const int emitters = particles->particles().emitter_count();
  desktop->game().add_action(logic::make_game_action_customer_took_item(
      customer, router.visited_building(customer), std::make_shared<logic::Item>("cream")));
  Frame(0.05f);
  EXPECT_EQ(particles->particles().emitter_count(), emitters + 1);
  ASSERT_FALSE(text->messages().empty());
  EXPECT_EQ(text->messages().back().path, money);
  ASSERT_TRUE(FramesUntil([&] { return particles->particles().emitter_count() == 0 && text->messages().empty(); }, 20));
}

// At the end of the day the whistle has the beach alone: the messages
// shown or waiting go, and none comes after them.
TEST_F(MovableTextDesktopTest, TheEndOfTheDaysWhistleShowsAlone) {
  StartGame();
  StartLevel({"driftwood-cove", 0});
  Frame();
  const auto text = Find<MovableTextRenderer>();
  ASSERT_NE(text, nullptr);
  desktop->add_money(12, {400, 420});
  desktop->add_money(7, {400, 420});
  ASSERT_EQ(text->messages().size() + text->waiting_count(), 2u);
  desktop->mission()->complete();
  Frame();
  Frame();
  EXPECT_TRUE(text->messages().empty());
  EXPECT_EQ(text->waiting_count(), 0);
  desktop->add_money(5, {600, 420});
  EXPECT_TRUE(text->messages().empty());
}

}  // namespace
}  // namespace screens_test
