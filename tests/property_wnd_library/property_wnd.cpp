// A property-window library for the tests: no window, only a selection and a
// journal of what the host asked, which the tests read through the two extra
// exports at the end.
#include <string>
#include <vector>

#include "corva/kite/prop_wnd/PropertyWndInterface.hpp"

namespace {

using corva::prop_wnd::GroupList;

// Stands in for the real window: calls that change the selection do so for real, so the host can
// read it back, and the notifications leave only a journal line. Notes give the size of the list
// passed in, not of the resulting selection, so adding one group to one already selected reads
// "add 1".
class JournalWindow : public corva::prop_wnd::PropertyWndInterface {
 public:
  void set_callback(corva::prop_wnd::PropertyWndCallback* newCallback) override {
    callback = newCallback;
    note(newCallback != nullptr ? "callback" : "no callback");
  }
  void edit_groups_at(const GroupList& groups, int x, int y) override {
    selection = groups;
    note("edit " + std::to_string(groups.size()) + " at " + std::to_string(x) + "," + std::to_string(y));
  }
  // Hands out the live list and leaves no note, so reading the selection does not disturb the
  // journal that tests compare.
  const GroupList* selected_groups() override { return &selection; }
  void select_groups(const GroupList& groups) override {
    selection = groups;
    note("select " + std::to_string(groups.size()));
  }
  void add_to_selection(const GroupList& groups) override {
    // Appends without looking for duplicates, so a group added twice is listed twice.
    selection.insert(selection.end(), groups.begin(), groups.end());
    note("add " + std::to_string(groups.size()));
  }
  void clear_selection() override {
    selection.clear();
    note("clear");
  }
  void show() override { note("show"); }
  void hide() override { note("hide"); }
  void property_changed(corva::properties::Property*) override { note("property changed"); }
  void group_added(corva::properties::Properties*) override { note("group added"); }
  void holder_bound(corva::properties::PropertyHolder*) override { note("holder bound"); }
  void holder_destroyed(corva::properties::PropertyHolder*) override { note("holder destroyed"); }

  void note(const std::string& line) { journal.push_back(line); }

  corva::prop_wnd::PropertyWndCallback* callback = nullptr;
  GroupList selection;
  std::vector<std::string> journal;
};

// One window for each loaded copy of the library. The exports return pointers into it, which
// callers must not delete or use after unloading.
JournalWindow window;

}  // namespace

// C linkage keeps the name unmangled, so it can be looked up by its plain text after loading.
extern "C" __attribute__((visibility("default"))) corva::prop_wnd::PropertyWndInterface* property_wnd_interface() {
  return &window;
}

// What the tests read of the window.
extern "C" __attribute__((visibility("default"))) std::vector<std::string>* property_wnd_test_journal() {
  return &window.journal;
}

// Null until the host has set a callback, and again after it sets null.
extern "C" __attribute__((visibility("default"))) corva::prop_wnd::PropertyWndCallback* property_wnd_test_callback() {
  return window.callback;
}
