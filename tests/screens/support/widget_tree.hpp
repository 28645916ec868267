#pragma once

// Controls found in the engine's widget tree, wherever they were attached.

#include <vector>

#include "corva/kite/screens/Control.hpp"
#include "engine/Widget.hpp"
#include "engine/WidgetContainer.hpp"

namespace screens_test {

// The first control of the kind among the widgets and their children, the
// widgets in their order, each before its children.
template <class T>
T* FindControl(const Kite::WidgetContainer::WidgetList& widgets) {
  for (Kite::Widget* widget : widgets) {
    if (auto* found = dynamic_cast<T*>(corva::kite::Control::control_of_widget(widget))) return found;
    if (T* found = FindControl<T>(widget->children)) return found;
  }
  return nullptr;
}

// Every control of the kind among the widgets and their children, in the
// same order.
template <class T>
void FindControls(const Kite::WidgetContainer::WidgetList& widgets, std::vector<T*>& found) {
  for (Kite::Widget* widget : widgets) {
    if (auto* control = dynamic_cast<T*>(corva::kite::Control::control_of_widget(widget))) found.push_back(control);
    FindControls<T>(widget->children, found);
  }
}

}  // namespace screens_test
