// Without a host of its own, the toolkit reads the application's skins and
// screen size.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/gui/skin_settings.hpp"
#include "corva/kite/screens/ToolkitHost.hpp"
#include "engine/KiteAppBase.hpp"
#include "engine/ResourceManager.hpp"
#include "support/TempFolder.hpp"

namespace {

using namespace corva::kite;

TEST(ApplicationSkins, TheDefaultHostReadsTheCommonSkinOnceItExists) {
  // Null selects the default host; a host left set by another test would otherwise answer the
  // calls below.
  set_toolkit_host(nullptr);
  EXPECT_EQ(toolkit_properties_skin().position("root/menu"), corva::math::Point2<int>(0, 0));
  EXPECT_FALSE(toolkit_properties_skin().attribute_exist("root/menu", "position"));

  test_support::TempFolder folder;
  const std::string document = folder.file("common.xml");
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the skin is read from it.
  std::ofstream(document) << "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n"
                             "<root><menu position=\"10 20\" dimensions=\"30 40\" shown=\"true\"/></root>\n";
  // The path and the screen size outlast this test, so both are saved here and put back at the
  // end.
  const std::string saved_path = common_properties_path();
  const corva::math::Point2<int> saved_size = screen_size();
  Kite::KiteAppBase app;
  Kite::ResourceManager resources(&app);
  // The path has to be set before the skin is created from it.
  set_common_properties_path(document);
  set_screen_size(320, 200);
  create_properties_skin(&resources);

  ToolkitSkin& skin = toolkit_properties_skin();
  EXPECT_EQ(skin.position("root/menu"), corva::math::Point2<int>(10, 20));
  EXPECT_EQ(skin.dimensions("root/menu"), corva::math::Dimensions2<int>(30, 40));
  EXPECT_TRUE(skin.bool_value("root/menu", "shown", false));
  EXPECT_TRUE(skin.attribute_exist("root/menu", "position"));
  // A value is addressed with @ and the attribute name; the bare path of an element is not a
  // value.
  EXPECT_TRUE(skin.value_exist("root/menu/@position"));
  EXPECT_FALSE(skin.value_exist("root/menu"));
  EXPECT_EQ(toolkit_host().screen_size(), corva::math::Dimensions2<int>(320, 200));

  // Ends the skin while the resource manager it was created with is still alive. The checks above
  // are EXPECT, so this cleanup runs even when one of them fails.
  destroy_properties_skin();
  set_common_properties_path(saved_path);
  set_screen_size(saved_size.x, saved_size.y);
}

}  // namespace
