// A control that a hover handler moves to the top of its siblings while the
// screen system is still handing out the same cursor event (as the order
// balloons of a level do): the event reaches every control it was meant for
// once, and the tree ends in the new order.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "corva/kite/screens/BasicButton.hpp"
#include "corva/kite/screens/ScreenControl.hpp"
#include "toolkit/toolkit_test_support.hpp"

namespace {

using namespace corva::kite;
using namespace toolkit_test;

class BringToFront : public ToolkitTest {
 protected:
  BringToFront() {
    a.control().set_dimensions({160, 120});
    system->push_screen(a);
    system->calculate();
    for (BasicButton* button : {&lower, &upper}) {
      button->set_position({10, 10});
      button->set_dimensions({40, 40});
      a.control().add_child(*button);
    }
    lower.set_on_hover([this](bool on) { raise(lower, "lower", on); });
    upper.set_on_hover([this](bool on) { raise(upper, "upper", on); });
    journal.clear();
  }

  void raise(BasicButton& button, const std::string& name, bool on) {
    hovers.push_back(name + (on ? " on" : " off"));
    if (on) a.control().add_child(button);
  }

  JournalScreen a{*system, "A", journal};
  BasicButton lower;
  BasicButton upper;
  std::vector<std::string> hovers;
};

TEST_F(BringToFront, RaisingInsideTheDispatchKeepsEveryControlAndItsTurn) {
  MoveMouse(20, 20);
  MoveMouse(30, 30);
  ASSERT_FALSE(hovers.empty());
  for (const std::string& hover : hovers) EXPECT_EQ(std::count(hovers.begin(), hovers.end(), hover), 1) << hover;
  const std::string last = hovers.back();
  const BasicButton& raised = last.rfind("lower", 0) == 0 ? lower : upper;
  EXPECT_EQ(a.control().widget().children.back(), &raised.widget());
  EXPECT_EQ(a.control().widget().children.size(), 2u);
}

}  // namespace
