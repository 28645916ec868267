/*
 * Gives toolkit tests a complete environment without a window: a skin answered from maps, a
 * fixture that joins an engine application, a host and a screen system, and screens and controls
 * that write down what happens to them. Input enters as window messages through the screen system,
 * reaches the probe controls as events, and ends up as lines of text that a test compares in
 * order. The host and the property registry are global pointers, set on construction and cleared
 * on destruction, so one of each can be in use at a time.
 */
#include "toolkit/toolkit_test_support.hpp"

#include <utility>

#include "corva/kite/KitePropertyManager.hpp"
#include "corva/kite/properties/Properties.hpp"
#include "corva/kite/properties/Property.hpp"
#include "corva/kite/screens/events.hpp"
#include "engine/Graphics.hpp"
#include "platform/window_messages.hpp"

namespace toolkit_test {

using namespace corva::kite;

// Attributes share one map with plain paths under the key path/@attribute, so x of menu/ok is
// stored as menu/ok/@x. When there is no entry, out keeps its old value.
bool TestSkin::try_value(const std::string& path, const std::string& attribute, std::string& out) {
  const auto found = values.find(path + "/@" + attribute);
  if (found == values.end()) return false;
  out = found->second;
  return true;
}

// Looks for the bare path only: an entry for one of its attributes does not make the path exist.
bool TestSkin::value_exist(const std::string& path) { return values.count(path) != 0; }

// Unlike the other lookups, a missing text is passed on to the base class instead of being
// reported as absent.
std::wstring TestSkin::text(const std::string& path) {
  const auto found = texts.find(path);
  return found != texts.end() ? found->second : ToolkitSkin::text(path);
}

// The map holds plain pointers, so the test has to keep its fonts alive while they are entered
// here.
Kite::Font* TestSkin::find_font(const std::string& id) {
  const auto found = fonts.find(id);
  return found != fonts.end() ? found->second : nullptr;
}

Kite::Image* TestSkin::find_image(const std::string& id) {
  const auto found = images.find(id);
  return found != images.end() ? found->second : nullptr;
}

// Uncached requests are noted even when the file is unknown. The flag has no effect on the image
// returned, which is null if the test entered none.
std::shared_ptr<Kite::Image> TestSkin::load_image(const std::string& file_path, bool no_cache) {
  if (no_cache) uncached_loads.push_back(file_path);
  const auto found = files.find(file_path);
  return found != files.end() ? found->second : nullptr;
}

ToolkitTest::ToolkitTest() {
  app.logicalWidth = host.size.width;
  app.logicalHeight = host.size.height;
  app.frameTime = 10;
  manager().SetMouseRects(Kite::Rect(0, 0, host.size.width, host.size.height),
                          Kite::Rect(0, 0, host.size.width, host.size.height));
  screen = display_test::MakeOpaqueCanvas(host.size.width, host.size.height, display_test::Argb(255, 0, 0, 0));
  // The manager gets a plain pointer to the canvas; the fixture stays its owner.
  manager().screenImage = screen.get();
  set_toolkit_host(&host);
  system = std::make_unique<ScreenSystem>(&manager(), nullptr);
}

// The body runs before the fixture's own members are destroyed but after those of derived
// fixtures, so screens declared in a test class go while the host is still set.
ToolkitTest::~ToolkitTest() { set_toolkit_host(nullptr); }

// Runs before any fixture member is destroyed, so the widgets are taken out of the manager while
// their owners still exist. A derived fixture that overrides this has to call it.
void ToolkitTest::TearDown() { manager().RemoveAllWidgets(false, false); }

void ToolkitTest::Send(std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam) {
  system->process_message(message, wparam, lparam);
}

// The position travels packed into lparam, as in Win32 mouse messages. The zero wparam means that
// no button or modifier is reported as held.
void ToolkitTest::MoveMouse(int x, int y) { Send(platform::WM_MOUSEMOVE, 0, platform::make_lparam(x, y)); }
void ToolkitTest::Press(int x, int y) { Send(platform::WM_LBUTTONDOWN, 0, platform::make_lparam(x, y)); }
void ToolkitTest::Release(int x, int y) { Send(platform::WM_LBUTTONUP, 0, platform::make_lparam(x, y)); }
// Sends the key message alone; no character message follows, so a test that needs one must send
// it.
void ToolkitTest::PressKey(int key) { Send(platform::WM_KEYDOWN, static_cast<std::uintptr_t>(key)); }
void ToolkitTest::ReleaseKey(int key) { Send(platform::WM_KEYUP, static_cast<std::uintptr_t>(key)); }

// Paints the canvas black first, so nothing of an earlier frame shows through. The result is the
// fixture's own canvas, which the next call overwrites.
Kite::MemoryImage& ToolkitTest::DrawScreen() {
  Kite::Graphics g(screen.get());
  g.SetColor(Kite::Color(0, 0, 0, 255));
  g.FillRect(0, 0, host.size.width, host.size.height);
  manager().DrawScreenTo(&g);
  return *screen;
}

JournalScreen::JournalScreen(ScreenSystem& system, std::string name, std::vector<std::string>& journal,
                             const std::string& skin_path)
    : BasicScreen(system, skin_path), name_(std::move(name)), journal_(journal) {}

// The base class runs first here and in the overrides below, so anything it causes to be noted
// comes before this entry in the journal.
void JournalScreen::on_activated() {
  BasicScreen::on_activated();
  note("activated");
}

void JournalScreen::on_deactivated() {
  BasicScreen::on_deactivated();
  note("deactivated");
}

void JournalScreen::on_shown() {
  BasicScreen::on_shown();
  note("shown");
}

void JournalScreen::calculate() {
  BasicScreen::calculate();
  note("calculate");
}

ProbeControl::ProbeControl(std::string name, std::vector<std::string>& journal, int x, int y, int width,
                           int height)
    : name_(std::move(name)), journal_(journal) {
  set_position({x, y});
  set_dimensions({width, height});
}

// Asking whether the control catches an event leaves no line in the journal; only processing does.
EventCatch ProbeControl::do_catch_event(events::Event&) { return catches; }

// Writes lines such as "A select_press", with " (processed)" added when the event already names
// who processed it. The answer is whatever the test set beforehand.
EventProcessed ProbeControl::do_process_event(events::Event& event) {
  std::string line = name_ + " " + EventName(event);
  if (event.processed_by() != nullptr) line += " (processed)";
  journal_.push_back(line);
  return consumes;
}

// The first matching type wins, so a type derived from another in this list must be tested before
// its base. Characters come out as numbers: an 'a' reads "char 97". Unlisted types give plain
// "event".
std::string EventName(const events::Event& event) {
  if (dynamic_cast<const PositionEvent*>(&event)) return "position";
  if (dynamic_cast<const SelectPressEvent*>(&event)) return "select_press";
  if (dynamic_cast<const SelectReleaseEvent*>(&event)) return "select_release";
  if (dynamic_cast<const OpenEvent_*>(&event)) return "open";
  if (dynamic_cast<const ContextPressEvent*>(&event)) return "context_press";
  if (dynamic_cast<const ContextReleaseEvent*>(&event)) return "context_release";
  if (dynamic_cast<const ContextOpenEvent*>(&event)) return "context_open";
  if (dynamic_cast<const MiddlePressEvent*>(&event)) return "middle_press";
  if (dynamic_cast<const MiddleReleaseEvent*>(&event)) return "middle_release";
  if (auto* wheel = dynamic_cast<const WheelEvent*>(&event)) return "wheel " + std::to_string(wheel->delta());
  if (auto* key = dynamic_cast<const KeyPressEvent*>(&event)) return "key_press " + std::to_string(key->key());
  if (auto* key = dynamic_cast<const KeyReleaseEvent*>(&event)) return "key_release " + std::to_string(key->key());
  if (auto* c = dynamic_cast<const CharEvent*>(&event)) return "char " + std::to_string(c->character());
  return "event";
}

CommonProperties::CommonProperties(const std::string& body) {
  const std::string path = folder_.file("properties.xml");
  // The body is placed inside a root element, so group paths start with root, as in
  // root/info/title. The declared encoding means that non-ASCII text in the body must be
  // windows-1251 bytes.
  test_support::write_file(path, "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<root>" + body + "</root>\n");
  registry_.make_read_only();
  registry_.load(common_property_manager_id, path);
  // Published last, so code that asks for the global registry finds the values already loaded.
  set_property_manager_registry(&registry_);
}

// Clears the global pointer before the registry member it refers to is destroyed.
CommonProperties::~CommonProperties() { set_property_manager_registry(nullptr); }

// Goes through the current global manager. Both lookups are used directly, so the group and the
// property must already exist.
void CommonProperties::edit(const std::string& group, const std::string& name, const std::string& value) {
  common_property_manager()->find_properties(group)->find_property(name)->set_value(value);
}

}  // namespace toolkit_test
