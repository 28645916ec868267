// Language texts edited in place through the visual editor: selecting the
// group of a text bound to properties, or of a skinned text button, in the
// property window puts the caret into its language text, the editor's keys
// and characters edit it, and leaving the editor takes the caret out again;
// without "debug/@can_edit_text" nothing listens.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/screens/ControlPropertyHolder.hpp"
#include "corva/kite/screens/StringButton.hpp"
#include "corva/kite/screens/TextSpot.hpp"
#include "corva/kite/screens/TextSpotProp.hpp"
#include "corva/kite/screens/ToolkitHost.hpp"
#include "corva/kite/RectanglePropertyHolderBase.hpp"
#include "platform/window_messages.hpp"
#include "property_wnd/property_wnd_fixture.hpp"
#include "toolkit/text_editing_support.hpp"

namespace property_wnd_test {
namespace {

using namespace corva::kite;

// Language texts kept in memory.
class TextSkin : public ToolkitSkin {
 public:
  std::wstring text(const std::string& path) override { return texts[path]; }
  bool has_text(const std::string& path) override { return texts.count(path) != 0; }
  void set_text(const std::string& path, const std::wstring& text) override { texts[path] = text; }

  std::map<std::string, std::wstring> texts;
};

class TextHost : public ToolkitHost {
 public:
  ToolkitSkin& skin() override { return language; }
  ToolkitSkin& properties_skin() override { return language; }
  corva::math::Dimensions2<int> screen_size() override { return {160, 120}; }
  int play_sound(const std::string&, bool, bool) override { return 0; }

  TextSkin language;
};

class TextEditingTest : public LibraryTest {
 protected:
  TextEditingTest() { set_toolkit_host(&host_); }
  ~TextEditingTest() override { set_toolkit_host(nullptr); }

  // Selects the group in the property window and switches the editor on.
  void EditGroupOf(RectanglePropertyHolderBase& holder) {
    host().select(holder.properties());
    editing->editor.enable();
  }

  std::wstring& Text(const std::string& path) { return host_.language.texts[path]; }

  TextHost host_;
  std::unique_ptr<toolkit_test::InPlaceTextEditing> editing = std::make_unique<toolkit_test::InPlaceTextEditing>();
};

TEST_F(TextEditingTest, ATextBoundToPropertiesIsEditedThroughTheEditor) {
  Text("menu/title") = L"Hi";
  TextSpotProp text(nullptr, "root/info/title", "menu/title", common_property_manager_id, lang_property_manager_id);
  EditGroupOf(text.rect_holder());
  EXPECT_EQ(Text("menu/title"), L"Hi_");
  Type(L"!");
  PressKey(platform::VK_LEFT);
  EXPECT_EQ(Text("menu/title"), L"Hi_!");
  EXPECT_EQ(text.spot().text(), L"Hi_!");
  editing->editor.disable();
  EXPECT_EQ(Text("menu/title"), L"Hi!");
}

TEST_F(TextEditingTest, AButtonsLabelIsEditedThroughItsLayoutHolder) {
  Text("labels/play") = L"Go";
  corva::kite::Control parent;
  StringButton button(parent, "root/menu/play", "labels/play");
  ASSERT_NE(button.property_holder(), nullptr);
  EditGroupOf(*button.property_holder());
  Type(L"!");
  EXPECT_EQ(Text("labels/play"), L"Go!_");
  editing->editor.disable();
  EXPECT_EQ(Text("labels/play"), L"Go!");
}

TEST_F(TextEditingTest, WithoutTheSettingNothingListens) {
  editing.reset();
  KiteVisualHoldersManager editor;
  KiteVisualHoldersManager::set_instance(&editor);
  Text("menu/title") = L"Hi";
  TextSpotProp text(nullptr, "root/info/title", "menu/title", common_property_manager_id, lang_property_manager_id);
  host().select(text.rect_holder().properties());
  editor.enable();
  Type(L"!");
  EXPECT_EQ(Text("menu/title"), L"Hi");
  editor.disable();
  KiteVisualHoldersManager::set_instance(nullptr);
}

}  // namespace
}  // namespace property_wnd_test
