/*
 * Sets up and takes down the process-wide state that tests of property-bound texts rely on. One
 * fixture writes two XML files into its temporary folder, loads them into a registry and publishes
 * it, so that lookups by manager id reach it until the destructor withdraws it. The other installs
 * an editor and turns the editing setting on, then undoes both in reverse. Two objects of the same
 * kind must not overlap, as the first to go would clear the state of the other.
 */
#include "toolkit/text_editing_support.hpp"

#include "corva/kite/ConfigDocument.hpp"
#include "corva/kite/KitePropertyManager.hpp"
#include "corva/kite/config_keys.hpp"
#include "corva/kite/properties/Properties.hpp"
#include "corva/kite/properties/Property.hpp"

namespace toolkit_test {

using namespace corva::kite;

namespace {

constexpr const char* can_edit_text_key = "debug/@can_edit_text";

void write_properties(const std::string& path, const std::string& body) {
  test_support::write_file(path, "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<root>" + body + "</root>\n");
}

// Only this value is read again: the others keep what the test process has.
void set_can_edit_text(bool on) {
  application_config().set<bool>(can_edit_text_key, on);
  config_keys::debug_can_edit_text.sync();
}

}  // namespace

PropertyFiles::PropertyFiles(const std::string& language_body, const std::string& common_body) {
  write_properties(folder_.file("language.xml"), language_body);
  write_properties(folder_.file("common.xml"), common_body);
  // Set before anything is loaded, so that the registry never holds these files in a writable
  // state.
  registry_.make_read_only();
  registry_.load(lang_property_manager_id, folder_.file("language.xml"));
  registry_.load(common_property_manager_id, folder_.file("common.xml"));
  set_property_manager_registry(&registry_);
}

PropertyFiles::~PropertyFiles() { set_property_manager_registry(nullptr); }

// The group and the property must exist, because the results of both lookups are used directly;
// value() is the one that accepts missing names.
void PropertyFiles::edit(const std::string& manager_id, const std::string& group, const std::string& name,
                         const std::string& value) {
  property_manager_by_id(manager_id)->find_properties(group)->find_property(name)->set_value(value);
}

std::string PropertyFiles::value(const std::string& manager_id, const std::string& group,
                                 const std::string& name) const {
  corva::properties::Properties* found = property_manager_by_id(manager_id)->find_properties(group);
  corva::properties::Property* property = found != nullptr ? found->find_property(name) : nullptr;
  return property != nullptr ? property->value() : "(none)";
}

InPlaceTextEditing::InPlaceTextEditing() {
  KiteVisualHoldersManager::set_instance(&editor);
  set_can_edit_text(true);
}

InPlaceTextEditing::~InPlaceTextEditing() {
  set_can_edit_text(false);
  KiteVisualHoldersManager::set_instance(nullptr);
}

}  // namespace toolkit_test
