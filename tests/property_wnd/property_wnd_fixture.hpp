#pragma once

// The fixture of the tests that run with the tests' property-window library
// beside the program: a published property registry, the widget tests'
// application, and the library's journal and callback.

#include <memory>
#include <string>
#include <vector>

#include "corva/kite/KitePropertyManager.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/PropertyWnd.hpp"
#include "corva/kite/PropertyWndCallback.hpp"
#include "platform/shared_library.hpp"
#include "support/TempFolder.hpp"
#include "widgets/widget_test_support.hpp"

namespace property_wnd_test {

class LibraryTest : public widget_test::WidgetsTest {
 protected:
  LibraryTest();
  ~LibraryTest() override;

  corva::kite::KitePropertyManager& common() { return *corva::kite::common_property_manager(); }
  corva::kite::KitePropertyManager& lang() { return *corva::kite::lang_property_manager(); }
  corva::kite::PropertyWnd& host() { return *corva::kite::PropertyWnd::instance(); }
  // What the library's window was asked since the last call.
  std::vector<std::string> TakeJournal();
  // The host's callback as the library holds it; null before the first load.
  corva::kite::PropertyWndCallback* Callback();

  test_support::TempFolder folder;
  std::unique_ptr<corva::kite::PropertyManagerRegistry> registry;
  platform::LibraryHandle library = nullptr;
  std::vector<std::string>* windowJournal = nullptr;
};

}  // namespace property_wnd_test
