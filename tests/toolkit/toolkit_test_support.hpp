#pragma once

// Fixtures of the toolkit tests: a skin and application-layer double whose
// values the test writes, an application without a window whose widget
// manager holds the screens, a screen image to draw into, journaling
// screens and controls, and window messages handed to the screen system.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/screens/BasicScreen.hpp"
#include "corva/kite/screens/Control.hpp"
#include "corva/kite/screens/KiteScreenSystem.hpp"
#include "corva/kite/screens/ToolkitHost.hpp"
#include "display/display_test_support.hpp"
#include "engine/KiteAppBase.hpp"
#include "engine/MemoryImage.hpp"
#include "engine/WidgetManager.hpp"
#include "support/TempFolder.hpp"

namespace toolkit_test {

// A skin of values written by the test: attributes under "path/@name",
// texts by path, fonts and images by resource id, image files by path.
class TestSkin : public corva::kite::ToolkitSkin {
 public:
  bool try_value(const std::string& path, const std::string& attribute, std::string& out) override;
  bool value_exist(const std::string& path) override;
  std::wstring text(const std::string& path) override;
  bool has_text(const std::string& path) override { return texts.count(path) != 0; }
  Kite::Font* find_font(const std::string& id) override;
  Kite::Image* find_image(const std::string& id) override;
  std::shared_ptr<Kite::Image> load_image(const std::string& file_path, bool no_cache) override;
  corva::kite::ParticleSettings particle_settings(const std::string& path) override { return particles[path]; }
  std::shared_ptr<corva::kite::AnimationData> animation_data(const Kite::Image& image) override {
    const auto found = frame_tables.find(&image);
    return found != frame_tables.end() ? found->second : nullptr;
  }
  void load_resources(const std::string& path) override { resource_calls.push_back("load " + path); }
  void unload_resources(const std::string& path) override { resource_calls.push_back("unload " + path); }

  void set_text(const std::string& path, const std::wstring& text) override { texts[path] = text; }
  std::shared_ptr<Kite::Font> load_font_file(const std::string& file_path) override {
    const auto found = font_files.find(file_path);
    return found != font_files.end() ? found->second : nullptr;
  }

  void set(const std::string& path, const std::string& attribute, const std::string& value) {
    values[path + "/@" + attribute] = value;
  }

  std::map<std::string, std::string> values;
  std::map<std::string, std::wstring> texts;
  std::map<std::string, Kite::Font*> fonts;
  std::map<std::string, std::shared_ptr<Kite::Font>> font_files;
  std::map<std::string, Kite::Image*> images;
  std::map<std::string, std::shared_ptr<Kite::Image>> files;
  std::vector<std::string> uncached_loads;
  std::map<std::string, corva::kite::ParticleSettings> particles;
  std::map<const Kite::Image*, std::shared_ptr<corva::kite::AnimationData>> frame_tables;
  std::vector<std::string> resource_calls;
};

class TestHost : public corva::kite::ToolkitHost {
 public:
  corva::kite::ToolkitSkin& skin() override { return language; }
  corva::kite::ToolkitSkin& properties_skin() override { return properties; }
  corva::math::Dimensions2<int> screen_size() override { return size; }
  int play_sound(const std::string& name, bool, bool) override {
    sounds.push_back(name);
    if (journal != nullptr) journal->push_back("sound " + name);
    return 1;
  }

  TestSkin language;
  TestSkin properties;
  corva::math::Dimensions2<int> size{160, 120};
  std::vector<std::string> sounds;
  std::vector<std::string>* journal = nullptr;  // also gets "sound <name>" when set
};

// A window-less application of 160 × 120 with the test host installed and a
// screen system over its widget manager.
class ToolkitTest : public display_test::DisplayTest {
 protected:
  ToolkitTest();
  ~ToolkitTest() override;
  void TearDown() override;

  Kite::WidgetManager& manager() { return *app.widgetManager; }
  void Send(std::uint32_t message, std::uintptr_t wparam = 0, std::intptr_t lparam = 0);
  void MoveMouse(int x, int y);
  void Press(int x, int y);
  void Release(int x, int y);
  void PressKey(int key);
  void ReleaseKey(int key);
  // Draws every visible widget onto a black screen.
  Kite::MemoryImage& DrawScreen();

  Kite::KiteAppBase app;
  TestHost host;
  std::unique_ptr<Kite::MemoryImage> screen;
  std::unique_ptr<corva::kite::ScreenSystem> system;
  std::vector<std::string> journal;
};

// A base screen that writes its hooks into a journal, prefixed with its name.
class JournalScreen : public corva::kite::BasicScreen {
 public:
  JournalScreen(corva::kite::ScreenSystem& system, std::string name, std::vector<std::string>& journal,
                const std::string& skin_path = "");

  void on_activated() override;
  void on_deactivated() override;
  void on_top_change_requested() override { note("top_change"); }
  void on_shown() override;
  void on_hidden() override { note("hidden"); }
  void on_stack_command_queued() override { note("queued"); }
  void calculate() override;
  void on_pop_requested() override { note("pop_requested"); }
  void on_escape() override { note("escape"); }
  void on_enter() override { note("enter"); }
  void on_select() override { note("select"); }

  void note(const std::string& what) { journal_.push_back(name_ + " " + what); }

 private:
  std::string name_;
  std::vector<std::string>& journal_;
};

// A control at a rectangle that catches every event and journals what it
// gets; its answer to processing is `consumes`.
class ProbeControl : public corva::kite::Control {
 public:
  ProbeControl(std::string name, std::vector<std::string>& journal, int x, int y, int width, int height);

  corva::kite::EventCatch do_catch_event(corva::kite::events::Event& event) override;
  corva::kite::EventProcessed do_process_event(corva::kite::events::Event& event) override;

  bool consumes = false;
  bool catches = true;

 private:
  std::string name_;
  std::vector<std::string>& journal_;
};

// A common properties file of the given XML body below "root", published
// for the object's life and never written back.
class CommonProperties {
 public:
  explicit CommonProperties(const std::string& body);
  ~CommonProperties();
  CommonProperties(const CommonProperties&) = delete;
  CommonProperties& operator=(const CommonProperties&) = delete;

  // Changes a stored value as the property editor does.
  void edit(const std::string& group, const std::string& name, const std::string& value);

 private:
  test_support::TempFolder folder_;
  corva::kite::PropertyManagerRegistry registry_;
};

// The name of an event's class, for journals.
std::string EventName(const corva::kite::events::Event& event);

}  // namespace toolkit_test
