/*
 * Publishes a property registry and loads the property-window library, then reaches the library's
 * journal and callback through exported functions looked up by name.
 */
#include "property_wnd/property_wnd_fixture.hpp"

#include <utility>

namespace property_wnd_test {

using corva::kite::PropertyWnd;

LibraryTest::LibraryTest() : registry(std::make_unique<corva::kite::PropertyManagerRegistry>()) {
  corva::kite::set_property_manager_registry(registry.get());
  registry->load(corva::kite::common_property_manager_id, folder.file("properties.xml"));
  registry->load(corva::kite::lang_property_manager_id, folder.file("properties_en.xml"));
  library = platform::load_library_beside_executable("property_wnd");
  auto journalOf = reinterpret_cast<std::vector<std::string>* (*)()>(
      platform::library_symbol(library, "property_wnd_test_journal"));
  // A failed lookup leaves the journal null, and TakeJournal then reports "no library" instead of
  // crashing. Clearing drops entries from earlier tests.
  if (journalOf != nullptr) windowJournal = journalOf();
  if (windowJournal != nullptr) windowJournal->clear();
}

// The window goes first, while the registry and library it works with still exist. The library is
// freed last, since its code and journal are in use until then.
LibraryTest::~LibraryTest() {
  PropertyWnd::destroy_instance();
  registry.reset();
  corva::kite::set_property_manager_registry(nullptr);
  platform::free_library(library);
}

std::vector<std::string> LibraryTest::TakeJournal() {
  if (windowJournal == nullptr) return {"no library"};
  // Hands over the entries and leaves the journal empty, so the next call sees only newer ones.
  return std::exchange(*windowJournal, {});
}

corva::kite::PropertyWndCallback* LibraryTest::Callback() {
  auto callbackOf = reinterpret_cast<corva::prop_wnd::PropertyWndCallback* (*)()>(
      platform::library_symbol(library, "property_wnd_test_callback"));
  // The library knows only the base interface; the cast gives null when it holds no callback.
  return callbackOf != nullptr ? dynamic_cast<corva::kite::PropertyWndCallback*>(callbackOf()) : nullptr;
}

}  // namespace property_wnd_test
