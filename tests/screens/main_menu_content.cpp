/*
 * Builds, as XML strings, the small made-up content on which the main menu tests run, and drives
 * the game on it up to the menu. The helpers in the unnamed namespace produce the repeated
 * elements, and the content function joins them into resources, properties and texts. The fixture
 * methods then write that content to the test world, start the game, optionally give it a player,
 * and draw frames until the menu is at the bottom of the screen stack. Typing goes in as window
 * messages, so a test has to let the game settle before it looks at the result.
 */
#include "screens/main_menu_content.hpp"

#include <filesystem>
#include <memory>

#include "core/Profile.hpp"
#include "core/Profiles.hpp"
#include "core/Session.hpp"
#include "corva/kite/app_paths.hpp"
#include "gui/screens/MainMenuScreen.hpp"
#include "gui/screens/SessionControllerBase.hpp"
#include "platform/window_messages.hpp"
#include "screens/solid_pictures.hpp"

namespace screens_test {

namespace {

// A 400 x 300 card centred on the screen, with three button places on one row.
std::string card(const std::string& name, const std::string& inside) {
  // The name becomes both the opening and the closing tag and the inside is pasted unescaped, so
  // both must already be valid XML.
  return "<" + name + " position=\"" + std::to_string(card_left) + "; " + std::to_string(card_top) +
         "\" dimensions=\"400; 300\">" + inside + "</" + name + ">";
}

// Only x varies. At a width of 120, places at 10, 140 and 270 end at 130, 260 and 390, so three
// buttons fit the 400 wide card with gaps of 10.
std::string button(const std::string& name, int x) {
  return "<" + name + " position=\"" + std::to_string(x) + "; 220\" dimensions=\"120; 40\"/>";
}

// The message box's button places for n buttons shown.
std::string box_layout(int n, int ok_x, int cancel_x, int custom_x) {
  // The count is part of the element name, so n = 2 gives button-numbers-2. All three places are
  // written for each n; places that share an x, such as 140 for each when n = 1, overlap and rely
  // on not being shown together.
  const std::string node = "button-numbers-" + std::to_string(n);
  return "<" + node + ">" + button("ok", ok_x) + button("cancel", cancel_x) + button("custom", custom_x) + "</" + node +
         ">";
}

// The looks of the options card's check boxes and sliders.
std::string options_images() {
  std::string images;
  // Two boxes with two looks each give four images that share one picture, so a checked box looks
  // the same as an unchecked one here.
  for (const char* box : {"full-screen", "custom-cursors"})
    for (const char* look : {"normal", "checked-normal"})
      images += std::string("<Image id=\"root/options/") + box + "/" + look + "\" path=\"data/test/box.png\"/>";
  for (const char* slider : {"sound-volume", "music-volume"})
    images += std::string("<Image id=\"root/options/") + slider + "/thumb\" path=\"data/test/thumb.png\"/>" +
              "<Image id=\"root/options/" + slider + "/track\" path=\"data/test/track.png\"/>";
  return images;
}

}  // namespace

// The content is returned by value, so a test can change its own copy before starting on it.
Content main_menu_content() {
  Content content;
  content.resources =
      "<Resources id=\"Loading\"/>"
      "<Resources id=\"Common\">"
      "<Font id=\"root/text-buttons/menu/font\" path=\"!sys:DejaVu Sans\" size=\"16\"/>"
      "<Font id=\"root/new-player/edit/font\" path=\"!sys:DejaVu Sans\" size=\"16\"/>"
      "</Resources>"
      "<Resources id=\"Players\"><Font id=\"root/select-player/list-box/font\" path=\"!sys:DejaVu Sans\" "
      "size=\"16\"/></Resources>"
      "<Resources id=\"Options\">" +
      options_images() + "</Resources>";
  // The buttons are centred on a 1024 wide screen: (1024 - 200) / 2 = 412.
  content.common_properties =
      "<game><undressing n_animations=\"0\"/>"
      "<static-obstacles-map image_id=\"static-obstacles\" path=\"obstacles/%beach_id%.png\"/></game>"
      "<main>"
      "<play-button position=\"412; 300\" dimensions=\"200; 60\"/>"
      "<options-button position=\"412; 400\" dimensions=\"200; 60\"/>"
      "<exit-button position=\"412; 500\" dimensions=\"200; 60\"/>"
      "<version position=\"900; 740\" dimensions=\"120; 20\"/>"
      "</main>";
  // The play string lies in the middle of the play button from the common properties: 412 + (200 -
  // 100) / 2 = 462 and 300 + (60 - 20) / 2 = 320. Move both together.
  content.language_properties =
      "<text-buttons><menu><normal color=\"20; 40; 80\"/><active color=\"200; 90; 20\"/>"
      "<disabled color=\"150; 150; 150\"/></menu></text-buttons>"
      "<loading position=\"0; 0\" dimensions=\"1024; 768\"><loading-progress-indents indent_x=\"0\"/></loading>"
      "<main position=\"0; 0\" dimensions=\"1024; 768\">"
      "<logoff position=\"20; 700\" dimensions=\"160; 40\"/>"
      "<play-string position=\"462; 320\" dimensions=\"100; 20\"/>"
      "<logo-animation position=\"300; 40\"/>"
      "</main>" +
      card("message-box", "<text position=\"20; 40\" dimensions=\"360; 120\"/><buttons><button-numbers-0/>" +
                              box_layout(1, 140, 140, 140) + box_layout(2, 40, 240, 240) + box_layout(3, 10, 140, 270) +
                              "</buttons>") +
      card("confirm-saved-game", "<text position=\"20; 40\" dimensions=\"360; 120\"/>" + button("ok", 10) +
                                     button("cancel", 140) + button("new", 270)) +
      card("new-player", "<edit max_chars=\"12\" position=\"50; 100\" dimensions=\"300; 30\"/>" + button("ok", 40) +
                             button("cancel", 240)) +
      card("select-player", "<list-box position=\"20; 20\" dimensions=\"360; 180\"/>" + button("ok", 10) +
                                button("new-player", 140) + button("remove-player", 270)) +
      card("options", button("ok", 140) + button("credits", 270));
  content.texts =
      "<application-title>Coralvane</application-title>"
      "<main><logoff label=\"Not %name%?\"/><play-string>Play</play-string></main>"
      "<exit-confirmation><text>Leave the beach for today?</text><ok label=\"Leave\"/><cancel label=\"Stay\"/>"
      "</exit-confirmation>"
      "<new-game-confirmation><text>Start over from the first day?</text><ok label=\"Start over\"/>"
      "<cancel label=\"Keep\"/></new-game-confirmation>"
      "<confirm-saved-game><text>Go on with your resort?</text><ok label=\"Go on\"/><cancel label=\"Back\"/>"
      "<new label=\"New game\"/></confirm-saved-game>";
  return content;
}

// Leaves the game started but not yet run to the menu. The pictures are those the options images
// name, so a new path there needs a file written here too. The saves are removed before the start
// so that profiles from an earlier test do not carry over; a missing folder is no error.
void MainMenuTest::StartFresh(const Content& content) {
  Write(content);
  for (const char* picture : {"data/test/box.png", "data/test/thumb.png", "data/test/track.png"})
    WriteSolidPng(world.file(picture), 20, 20, 0x3080C0);
  // The saves folder is the process's: the first test's user folder.
  std::filesystem::remove_all(corva::kite::product_path("saves"));
  Start();
}

void MainMenuTest::StartAtMenu(const std::string& player, Content content) {
  StartFresh(content);
  // With an empty name no profile is added, and the start-up sequence runs without a player.
  // Otherwise the profile is added and made current before the frames that lead to the menu are
  // drawn.
  if (!player.empty()) {
    auto profile = std::make_shared<corva::tidewell::core::Profile>(player);
    app->profiles()->add(profile);
    corva::tidewell::core::Session& session = screens().session_controller()->session();
    session.set_current_profile(profile);
    session.reset_current_profile();
  }
  RunToMenu();
}

// Looks only at the bottom of the stack, so another screen may still lie over the menu when this
// returns. A failed assertion leaves just this method: the settling is skipped, but the caller
// goes on.
void MainMenuTest::RunToMenu() {
  const auto menu_at_bottom = [this] {
    const auto& stack = screens().stack();
    return !stack.empty() && dynamic_cast<corva::tidewell::gui::MainMenuScreen*>(stack.front()) != nullptr;
  };
  // The loading screen loads a slice at every drawn frame.
  for (int i = 0; i < 200 && !menu_at_bottom(); ++i) {
    // Both calls are needed in each round: the update moves time on and the drawing lets loading
    // progress. The limit of 200 rounds turns a start-up that hangs into a failed test.
    app->UpdateAfter(20);
    DrawFrame();
  }
  ASSERT_TRUE(menu_at_bottom()) << "the start-up sequence ends in the main menu";
  Settle();
}

void MainMenuTest::Settle() {
  // A fade-in advances only while its screen is drawn; the engine's widgets
  // (the name field) take their input from the deferred messages.
  for (int i = 0; i < 20; ++i) {
    // Messages are handled before the update and the drawing, so their effect is already in the
    // same round's frame.
    app->ProcessDeferredMessages();
    app->UpdateAfter(20);
    DrawFrame();
  }
}

void MainMenuTest::Type(const std::wstring& text) {
  // Sends only character messages, with a repeat count of 1 and no key-down or key-up, so code
  // that listens for keys is not exercised.
  for (wchar_t c : text) app->Send(platform::WM_CHAR, static_cast<std::uintptr_t>(c), 1);
}

}  // namespace screens_test
